/*
 * Asks for a passphrase on the console and hands it on as UTF-8. One line is read as UTF-16 with
 * echo off, cut at its line break, converted and passed to PassphraseFromLine, which makes the
 * final checks. Both buffers are SecretBytes, so the typed text never sits in an ordinary string
 * here.
 */
#include <windows.h>

#include "cli/console_output.h"
#include "cli/passphrase.h"

namespace yanzhou::cli {
namespace {

// Echo off while it lives; the console as it was afterwards, on every way out.
class EchoOff {
 public:
  explicit EchoOff(HANDLE input) : input_(input) {
    if (!GetConsoleMode(input_, &saved_)) return;
    // Only the echo bit is cleared; line input stays as it was. If either call fails, active_
    // remains false and the destructor leaves the mode alone.
    active_ = SetConsoleMode(input_, saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
  }
  ~EchoOff() {
    if (active_) SetConsoleMode(input_, saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  HANDLE input_;
  DWORD saved_ = 0;
  bool active_ = false;
};

}  // namespace

bool InputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

PassphraseReading AskPassphrase() {
  WriteError("请输入口令：");
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // UTF-16 straight from the console, so no code page stands between the keys and the bytes.
  constexpr DWORD kUnits = kMostPassphraseBytes + 2;
  seal::SecretBytes wide(kUnits * sizeof(wchar_t));
  DWORD read = 0;
  {
    const EchoOff echoOff(input);
    // A failed read counts as an empty line, which PassphraseFromLine refuses.
    if (!ReadConsoleW(input, wide.data(), kUnits, &read, nullptr)) read = 0;
  }
  WriteError("\n");
  const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
  DWORD length = 0;
  while (length < read && units[length] != L'\r' && units[length] != L'\n') ++length;
  // A UTF-16 unit gives at most three UTF-8 bytes: 1024 Chinese characters make 3072, which fit
  // here and are then refused as too long.
  seal::SecretBytes utf8(kMostPassphraseBytes * 3 + 1);
  const int bytes =
      length == 0
          ? 0
          : WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, units, static_cast<int>(length),
                                reinterpret_cast<char*>(utf8.data()), static_cast<int>(utf8.size()),
                                nullptr, nullptr);
  if (length != 0 && bytes <= 0) return {std::nullopt, "口令不是有效的文本"};
  return PassphraseFromLine(
      {reinterpret_cast<const char*>(utf8.data()), static_cast<std::size_t>(bytes)});
}

}  // namespace yanzhou::cli
