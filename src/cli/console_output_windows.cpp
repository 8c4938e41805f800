#include <windows.h>
// shellapi.h builds on windows.h.
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "cli/console_output.h"
#include "platform/io_error.h"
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

// The system's reason when the text could not all be written.
std::optional<std::string> WriteAll(DWORD which, std::string_view utf8) {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return std::nullopt;  // no stream
  if (IsConsole(handle)) {
    UseEscapes(which, handle);
    const std::wstring text = platform::WideFromUtf8(utf8);
    std::wstring_view wide = text;
    while (!wide.empty()) {
      DWORD written = 0;
      const auto piece = static_cast<DWORD>(std::min<std::size_t>(wide.size(), 16 * 1024));
      if (::WriteConsoleW(handle, wide.data(), piece, &written, nullptr) == 0 || written == 0) {
        const DWORD error = ::GetLastError();
        return platform::SystemErrorText(static_cast<int>(error));
      }
      wide.remove_prefix(written);
    }
    return std::nullopt;
  }
  // A pipe or a file gets the UTF-8 bytes as they are, as on every other platform.
  while (!utf8.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(utf8.size(), 1U << 30));
    if (::WriteFile(handle, utf8.data(), piece, &written, nullptr) == 0) {
      const DWORD error = ::GetLastError();  // a full disk, a closed pipe
      return platform::SystemErrorText(static_cast<int>(error));
    }
    utf8.remove_prefix(written);
  }
  return std::nullopt;
}

// Reads a file or pipe until its end or until more than `limit` bytes have come.
InputBytes ReadUpTo(HANDLE handle, std::size_t limit) {
  InputBytes input;
  char buffer[65536];
  while (input.bytes.size() <= limit) {
    const auto wanted = static_cast<DWORD>(std::min(sizeof buffer, limit + 1 - input.bytes.size()));
    DWORD got = 0;
    if (::ReadFile(handle, buffer, wanted, &got, nullptr) == 0) {
      const DWORD error = ::GetLastError();
      // The writing end of a pipe has closed: that is the end of the input.
      if (error != ERROR_BROKEN_PIPE) {
        input.failure = platform::SystemErrorText(static_cast<int>(error));
      }
      break;
    }
    if (got == 0) break;
    input.bytes.append(buffer, got);
  }
  return input;
}

// Ctrl+Z is how a console user ends the input.
InputBytes ReadConsoleText(HANDLE handle, std::size_t limit) {
  std::wstring text;
  wchar_t buffer[4096];
  InputBytes input;
  while (text.size() <= limit) {  // a UTF-8 byte gives at most one UTF-16 unit
    DWORD got = 0;
    if (::ReadConsoleW(handle, buffer, static_cast<DWORD>(std::size(buffer)), &got, nullptr) == 0) {
      const DWORD error = ::GetLastError();
      input.failure = platform::SystemErrorText(static_cast<int>(error));
      return input;
    }
    if (got == 0) break;
    const std::wstring_view piece(buffer, got);
    const std::size_t end = piece.find(L'\x1A');
    text.append(piece.substr(0, end));
    if (end != std::wstring_view::npos) break;
  }
  input.bytes = platform::Utf8FromWide(text);
  if (input.bytes.size() > limit + 1) input.bytes.resize(limit + 1);
  return input;
}

struct HandleClose {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

struct LocalMemoryFree {
  void operator()(wchar_t** memory) const { ::LocalFree(memory); }
};

}  // namespace

std::optional<std::string> WriteOut(std::string_view utf8) {
  return WriteAll(STD_OUTPUT_HANDLE, utf8);
}
void WriteError(std::string_view utf8) {
  (void)WriteAll(STD_ERROR_HANDLE, utf8);
}
bool ErrorIsTerminal() {
  return IsConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

InputBytes ReadStandardInput(std::size_t limit) {
  const HANDLE handle = ::GetStdHandle(STD_INPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};  // nothing to read
  if (IsConsole(handle)) return ReadConsoleText(handle, limit);
  return ReadUpTo(handle, limit);
}

InputBytes ReadInputFile(const std::string& path, std::size_t limit) {
  // A folder cannot be opened as a file without FILE_FLAG_BACKUP_SEMANTICS: it fails here.
  // The wide path outlives the call: freeing it before the last error is read may reset it.
  const std::wstring widePath = platform::WideFromUtf8(path);
  const HANDLE file = ::CreateFileW(widePath.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return {{}, platform::SystemErrorText(static_cast<int>(error))};
  }
  const std::unique_ptr<void, HandleClose> owned(file);
  return ReadUpTo(file, limit);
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
