#include <windows.h>
// shellapi.h builds on windows.h.
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "cli/console_output.h"
#include "platform/wide_text_windows.h"

namespace yanzhou::cli {
namespace {

// A console shows what WriteConsoleW gives it as Unicode whatever its code page; bytes
// written to it would be read in the console's code page and turn Chinese into noise.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetConsoleMode(handle, &mode) != 0;
}

// The progress bar clears its line with an ANSI sequence, which a Windows console carries out
// only in virtual-terminal mode (Windows 10 and later; elsewhere the request fails and
// nothing changes). The console gets its own mode back when the program ends.
class VirtualTerminalMode {
 public:
  explicit VirtualTerminalMode(HANDLE handle) : handle_(handle) {
    if (::GetConsoleMode(handle_, &original_) == 0) return;
    changed_ = ::SetConsoleMode(handle_, original_ | ENABLE_PROCESSED_OUTPUT |
                                             ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }
  ~VirtualTerminalMode() {
    if (changed_) ::SetConsoleMode(handle_, original_);
  }
  VirtualTerminalMode(const VirtualTerminalMode&) = delete;
  VirtualTerminalMode& operator=(const VirtualTerminalMode&) = delete;

 private:
  HANDLE handle_;
  DWORD original_ = 0;
  bool changed_ = false;
};

void UseEscapes(DWORD which, HANDLE handle) {
  if (which == STD_ERROR_HANDLE) {
    static const VirtualTerminalMode errorMode(handle);
  } else {
    static const VirtualTerminalMode outputMode(handle);
  }
}

void WriteAll(DWORD which, std::string_view utf8) {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;  // no stream to write to
  if (IsConsole(handle)) {
    UseEscapes(which, handle);
    const std::wstring text = platform::WideFromUtf8(utf8);
    std::wstring_view wide = text;
    while (!wide.empty()) {
      DWORD written = 0;
      const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size(), 16 * 1024));
      if (::WriteConsoleW(handle, wide.data(), piece, &written, nullptr) == 0 || written == 0) {
        return;
      }
      wide.remove_prefix(written);
    }
    return;
  }
  // A pipe or a file gets the UTF-8 bytes as they are, as on every other platform.
  while (!utf8.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(utf8.size(), 1U << 30));
    if (::WriteFile(handle, utf8.data(), piece, &written, nullptr) == 0) return;  // closed pipe
    utf8.remove_prefix(written);
  }
}

bool ReadConsoleText(HANDLE handle, std::string& bytes) {
  std::wstring text;
  wchar_t buffer[4096];
  while (true) {
    DWORD got = 0;
    if (::ReadConsoleW(handle, buffer, static_cast<DWORD>(std::size(buffer)), &got, nullptr) == 0) {
      return false;
    }
    if (got == 0) break;
    // Ctrl+Z is how a console user ends the input.
    const std::wstring_view piece(buffer, got);
    const std::size_t end = piece.find(L'\x1A');
    text.append(piece.substr(0, end));
    if (end != std::wstring_view::npos) break;
  }
  bytes += platform::Utf8FromWide(text);
  return true;
}

struct LocalMemoryFree {
  void operator()(wchar_t** memory) const { ::LocalFree(memory); }
};

}  // namespace

void WriteOut(std::string_view utf8) {
  WriteAll(STD_OUTPUT_HANDLE, utf8);
}
void WriteError(std::string_view utf8) {
  WriteAll(STD_ERROR_HANDLE, utf8);
}
bool ErrorIsTerminal() {
  return IsConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

bool ReadAllInput(std::string& bytes) {
  const HANDLE handle = ::GetStdHandle(STD_INPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;  // nothing to read
  if (IsConsole(handle)) return ReadConsoleText(handle, bytes);
  char buffer[65536];
  while (true) {
    DWORD got = 0;
    if (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) == 0) {
      // The writing end of a pipe has closed: that is the end of the input.
      return ::GetLastError() == ERROR_BROKEN_PIPE;
    }
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

std::vector<std::string> ProgramArguments(int, char**) {
  // argv holds the words in the ANSI code page, which cannot carry every file name; the
  // wide command line can.
  int count = 0;
  const std::unique_ptr<wchar_t*, LocalMemoryFree> words(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  if (!words) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(platform::Utf8FromWide(words.get()[i]));
  return arguments;
}

}  // namespace yanzhou::cli
