/*
 * Turns the command line into one run of the program and its exit status. Run parses the words,
 * applies a requested code page and then carries out the command; main turns an exception that
 * escapes it into a line on standard error and kExitFailed. Help and version text goes to standard
 * output, complaints to standard error.
 */
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/version.h"
#include "platform/code_page.h"
#include "platform/process_signals.h"
#include "platform/text.h"
#include "workeroperations/run_outcome.h"

namespace {

int Run(int argc, char** argv) {
  using namespace yanzhou::cli;
  // Both turn into failed writes that are reported and end with status 1.
  yanzhou::platform::IgnoreFileSizeLimitSignal();
  yanzhou::platform::IgnoreBrokenPipeSignal();
  std::string error;
  const std::optional<Arguments> arguments = ParseArguments(ProgramArguments(argc, argv), error);
  if (!arguments) {
    WriteError("yanzhou-cli: " + error + "\n\n" + kUsage);
    return kExitUsage;
  }
  // Checked before it is set: an unsupported number ends the run as a usage error with no code
  // page changed.
  if (arguments->codePage) {
    if (!yanzhou::platform::IsSupportedCodePage(*arguments->codePage)) {
      WriteError("yanzhou-cli: code page " + std::to_string(*arguments->codePage) +
                 " is not supported\n");
      return kExitUsage;
    }
    // This has to precede the commands, since a decryption opens the system code page's codec as
    // its first step.
    yanzhou::platform::SetSystemAnsiCodePage(*arguments->codePage);
  }
  switch (arguments->command) {
    case Arguments::Command::Help:
      // A value here is the reason for a failure, so an empty optional leads to kExitDone.
      if (const auto failure = WriteOut(kUsage)) {
        WriteError("yanzhou-cli: 用法说明无法写到标准输出：" + *failure + "\n");
        return kExitFailed;
      }
      return kExitDone;
    case Arguments::Command::Version:
      if (const auto failure = WriteOut(std::string("yanzhou-cli ") + yanzhou::kVersion + "\n")) {
        WriteError("yanzhou-cli: 版本无法写到标准输出：" + *failure + "\n");
        return kExitFailed;
      }
      return kExitDone;
    case Arguments::Command::Encrypt:
      return RunEncrypt(*arguments);
    case Arguments::Command::Decrypt:
      return RunDecrypt(*arguments);
  }
  return kExitUsage;
}

}  // namespace

// The last line only: every failure the commands foresee is reported where it happens.
int main(int argc, char** argv) {
  using namespace yanzhou::cli;
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so its handler must come first or the general one
    // would print what() instead.
    WriteError("yanzhou-cli: " + yanzhou::platform::Utf16ToUtf8(yanzhou::kOutOfMemoryText) + "\n");
  } catch (const std::exception& error) {
    WriteError(std::string("yanzhou-cli: ") + error.what() + "\n");
  }
  return kExitFailed;
}
