#pragma once

#include <string>
#include <string_view>

namespace yanzhou {

// What a run that ran out of memory says, whatever it was doing.
inline constexpr std::u16string_view kOutOfMemoryText = u"内存不足";

// How a worker's run ended. The desktop program shows only what the run itself showed; the
// command line reports every failure on standard error.
struct RunOutcome {
  // NotStarted: no thread could be started for the run (too many threads, too little
  // memory); nothing of it ran.
  enum class End { Done, Refused, Failed, NotStarted };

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
  static RunOutcome NotStarted(std::string reason) {
    return {End::NotStarted, std::move(reason), {}};
  }
};

}  // namespace yanzhou
