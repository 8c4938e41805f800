/*
 * Empty definitions, so shared code can call both functions without platform checks.
 */
#include "platform/process_signals.h"

namespace yanzhou::platform {

void IgnoreFileSizeLimitSignal() {}

void IgnoreBrokenPipeSignal() {}

}  // namespace yanzhou::platform
