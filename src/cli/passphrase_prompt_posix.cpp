#include <termios.h>
#include <unistd.h>

#include "cli/console_output.h"
#include "cli/passphrase.h"

namespace yanzhou::cli {
namespace {

// Echo off while it lives; the terminal as it was afterwards, on every way out.
class EchoOff {
 public:
  EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

}  // namespace

bool InputIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

PassphraseReading AskPassphrase() {
  WriteError("请输入口令：");
  // Room for the longest passphrase, a CR and one byte more to see that it was longer.
  seal::SecretBytes line(kMostPassphraseBytes + 2);
  std::size_t length = 0;
  {
    const EchoOff echoOff;
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n') {
      if (length < line.size()) line.data()[length] = static_cast<std::uint8_t>(byte);
      ++length;
    }
  }
  WriteError("\n");
  if (length > line.size()) length = line.size();
  return PassphraseFromLine({reinterpret_cast<const char*>(line.data()), length});
}

}  // namespace yanzhou::cli
