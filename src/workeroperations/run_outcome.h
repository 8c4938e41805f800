#pragma once

#include <string>

namespace yanzhou {

// How a worker's run ended. The desktop program shows only what the run itself showed; the
// command line reports every failure on standard error.
struct RunOutcome {
  enum class End { Done, Refused, Failed };

  End end = End::Done;
  // Why the run was refused or failed, in UTF-8.
  std::string reason;
  // An encryption's result folder.
  std::string resultFolder;

  static RunOutcome Done(std::string resultFolder = {}) {
    return {End::Done, {}, std::move(resultFolder)};
  }
  static RunOutcome Refused(std::string reason) { return {End::Refused, std::move(reason), {}}; }
  static RunOutcome Failed(std::string reason) { return {End::Failed, std::move(reason), {}}; }
};

}  // namespace yanzhou
