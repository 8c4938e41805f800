/*
 * Sets SIGXFSZ and SIGPIPE to be ignored throughout the process by one shared helper; programs
 * started through exec inherit this.
 */
#include <csignal>

#include "platform/process_signals.h"

namespace yanzhou::platform {
namespace {

void Ignore(int signal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(signal, &ignore, nullptr);
}

}  // namespace

void IgnoreFileSizeLimitSignal() {
  Ignore(SIGXFSZ);
}

void IgnoreBrokenPipeSignal() {
  Ignore(SIGPIPE);
}

}  // namespace yanzhou::platform
