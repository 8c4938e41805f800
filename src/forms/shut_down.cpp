/*
 * Ends the process on the spot while workers run, else hands the status back.
 */
#include "forms/shut_down.h"

#include <cstdio>
#include <cstdlib>

#include "workeroperations/detached_worker.h"

namespace yanzhou::forms {

int EndProgram(int status) {
  if (RunningWorkerCount() > 0) {
    // _Exit runs no static destructors or atexit handlers and need not flush streams, so buffered
    // output is written first.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace yanzhou::forms
