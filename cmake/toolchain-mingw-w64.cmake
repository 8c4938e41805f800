# Cross build for 64-bit Windows with Debian's mingw-w64.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake
#
# The "-posix" compiler variant is the one whose standard library has std::thread and
# std::mutex; the default "win32" variant has neither. Everything is linked statically so
# that a program runs without the compiler's DLLs beside it, on Windows and under Wine alike.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

# Headers and libraries come from the target's own tree only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the programs' headers: two builds of one source give the same files.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# ctest (and anything else that runs a built program) goes through Wine. The prefix, the
# server and the locale come from the environment: see scripts/stages/40-windows.sh.
find_program(YANZHOU_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${YANZHOU_WINE})
