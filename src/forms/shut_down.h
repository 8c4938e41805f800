#pragma once

namespace yanzhou::forms {

// The end of the program once its message loop has ended with `status`. Workers that still
// run hold the locks, the workspace record and the worker operations, so the process ends
// here under them rather than tearing those down while they are in use; otherwise `status`
// comes back for an ordinary return from main.
int EndProgram(int status);

}  // namespace yanzhou::forms
