/*
 * Runs one parsed command and gives the exit status for the process.
 */
#pragma once

#include "cli/arguments.h"

namespace yanzhou::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunEncrypt(const Arguments& arguments);
// Needs `arguments.path` to be set, which ParseArguments ensures for decrypt.
int RunDecrypt(const Arguments& arguments);

}  // namespace yanzhou::cli
