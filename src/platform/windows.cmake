# The Windows side of the platform layer, behind the same headers as the POSIX side.
# Conversions go through the system's own code page tables, so no ICU is needed here.
target_sources(yanzhou_core PRIVATE
  raw_ansi_converter_win.cpp windows_files.cpp clock_windows.cpp wide_text_windows.cpp
  process_signals_windows.cpp)
target_sources(yanzhou_core PRIVATE folder_listing_windows.cpp)
# Unicode (W) functions only; windows.h kept lean and without min/max macros, for every
# target that includes it through the core.
target_compile_definitions(yanzhou_core PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)
# ntdll: NtCreateFile, with which a claimed folder's files are created relative to its handle.
target_link_libraries(yanzhou_core PRIVATE ntdll)
