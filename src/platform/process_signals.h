#pragma once

namespace yanzhou::platform {

// A write past the process's file-size limit then fails with EFBIG, which the file layer
// reports like any failed write, instead of killing the process with SIGXFSZ. Windows has no
// such signal; there it does nothing.
void IgnoreFileSizeLimitSignal();

// A write into a pipe whose reader has gone then fails with EPIPE, which the caller reports,
// instead of killing the process with SIGPIPE. Nothing to do on Windows, where the write
// fails anyway.
void IgnoreBrokenPipeSignal();

}  // namespace yanzhou::platform
