/*
 * Turns raw bytes into a result folder, runs the decryption worker on it and compares what the run
 * showed with a prediction. `SplitFolderInput` cuts the bytes into views, `CheckFolderInput`
 * writes them out and runs the worker, `Expect` works out the right outcome from the same views
 * through the literal algorithm, and `Compare` reports the first difference. The views point into
 * the input bytes, which must outlive the check.
 */
#include "folder_input.h"

#include <algorithm>
#include <memory>

#include "decryption/decryption_thread.h"
#include "observing_operations.h"
#include "platform/code_page.h"
#include "platform/little_endian.h"
#include "platform/text.h"
#include "reference/literal_algorithms.h"
#include "resultfolder/result_folder.h"

namespace yanzhou::fuzzing {
namespace {

// The plain reading searches all 20983 slots for every code record; past this many code
// records an input is still decrypted and checked, only its text is not compared.
constexpr std::size_t kMostCodeRecordsToCompare = 256;

// Header bytes past the end of the input stay 0. The cast to unsigned turns a negative size into a
// huge one, which `Take` then cuts: FF FF FF FF asks for 4294967295 bytes and gets whatever is
// left.
std::uint32_t SizeAt(std::span<const std::uint8_t> header, std::size_t at) {
  std::uint8_t bytes[4] = {};
  for (std::size_t i = 0; i < 4 && at + i < header.size(); ++i) bytes[i] = header[at + i];
  return static_cast<std::uint32_t>(platform::GetInt32(bytes));
}

// Moves `rest` past the bytes it returns, so the order of the calls decides which file gets which
// bytes. The result is a view, not a copy.
std::string_view Take(std::span<const std::uint8_t>& rest, std::uint32_t size) {
  const std::size_t taken = std::min<std::size_t>(size, rest.size());
  const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), taken);
  rest = rest.subspan(taken);
  return bytes;
}

// Counts 8-byte records whose first integer is not -1. A tail shorter than 8 bytes is no record:
// 20 bytes hold two records, and 4 bytes are ignored.
std::size_t CodeRecordCount(std::string_view data) {
  std::size_t count = 0;
  for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
    const auto* record = reinterpret_cast<const std::uint8_t*>(data.data() + at);
    if (platform::GetInt32(record) != -1) ++count;
  }
  return count;
}

std::string Quoted(const std::u16string& text) {
  // Appended in place: "\"" + a temporary string makes GCC 12 at -O3 see an overlapping copy
  // inside std::string::insert that cannot happen (-Wrestrict).
  std::string quoted = "\"";
  quoted += platform::Utf16ToUtf8(text);
  quoted += '"';
  return quoted;
}

std::string Describe(const std::vector<std::u16string>& texts) {
  std::string described = "[";
  for (const std::u16string& text : texts)
    described += (described.size() > 1 ? ", " : "") + Quoted(text);
  return described + "]";
}

const char* EndName(RunOutcome::End end) {
  switch (end) {
    case RunOutcome::End::Done:
      return "done";
    case RunOutcome::End::Refused:
      return "refused";
    case RunOutcome::End::Failed:
      return "failed";
    case RunOutcome::End::NotStarted:
      return "not started";
  }
  return "?";
}

// What the run must have shown and how it must have ended.
struct Expected {
  RunOutcome::End end = RunOutcome::End::Done;
  std::vector<std::u16string> messages;
  bool lengthShown = false;  // progress reset and maximum set before the first box
  int maximum = 0;
  bool textShown = false;
  std::optional<std::u16string> text;  // when the plain reading was affordable
  long long advances = 0;
};

// A run that ends before it shows its first box: quietly, or with a box of its own.
Expected EndedEarly(RunOutcome::End end, std::u16string message = {}) {
  Expected expected;
  expected.end = end;
  if (!message.empty()) expected.messages.push_back(std::move(message));
  return expected;
}

// Makes its checks in the order in which a run is expected to stop, so an input with several
// defects is judged by the first. If Select.dat has no usable record and Encode.dat is missing,
// the result is Refused with a box, not Failed without one. The missing flags do not empty the
// views, so they have to be tested separately.
Expected Expect(const FolderInput& input) {
  if (input.selectMissing) return EndedEarly(RunOutcome::End::Failed);
  platform::AnsiCodec codec(input.codePage);
  const bool compareText = CodeRecordCount(input.data) <= kMostCodeRecordsToCompare;
  // Past the limit the data is passed as empty, which skips the costly search but still yields the
  // select record, the selector and the length needed below.
  const reference::LiteralDecryption literal = reference::LiteralDecrypt(
      input.select, input.encode, compareText ? input.data : std::string_view(), codec);
  if (!literal.selectRecordFound) {
    return EndedEarly(RunOutcome::End::Refused, std::u16string(kNoSelectRecordText));
  }
  if (input.encodeMissing) return EndedEarly(RunOutcome::End::Failed);
  if (literal.EncodeSelect < 0 || literal.EncodeSelect > 2) {
    return EndedEarly(RunOutcome::End::Refused,
                      FormatWithNumber(kBadSelectorPattern, literal.EncodeSelect));
  }
  Expected expected;
  expected.lengthShown = true;
  // The bar cannot take a negative maximum, yet the box shows the number as read: a length of -5
  // gives maximum 0 and a message with -5.
  expected.maximum = std::max(literal.longValue, 0);
  expected.messages.push_back(FormatWithNumber(kLengthPattern, literal.longValue));
  // By now the length box and the progress reset are already expected, so they stay in the result;
  // text and advances do not.
  if (input.dataMissing) {
    expected.end = RunOutcome::End::Failed;
    return expected;
  }
  // An input is never as large as the Data.dat that is refused for its size (more records
  // than any folder the program writes); the reliability tests cover that refusal.
  expected.textShown = true;
  if (compareText) expected.text = literal.text;
  // One advance for each whole record, including those that start with -1, so this can exceed
  // `CodeRecordCount`.
  expected.advances = static_cast<long long>(input.data.size() / 8);
  expected.messages.emplace_back(kDecryptedText);
  return expected;
}

// The end is compared first because a wrong end usually explains the other differences, and its
// message carries the run's own reason.
std::optional<std::string> Compare(const Expected& expected, const RunOutcome& outcome,
                                   const ObservingOperations::Seen& seen) {
  if (outcome.end != expected.end) {
    return std::string("the run ended ") + EndName(outcome.end) + " (" + outcome.reason +
           "), not " + EndName(expected.end);
  }
  if (outcome.end != RunOutcome::End::Done && outcome.reason.empty()) {
    return std::string("a run that ended ") + EndName(outcome.end) + " gave no reason";
  }
  if (seen.messages != expected.messages) {
    return "the boxes were " + Describe(seen.messages) + ", not " + Describe(expected.messages);
  }
  // Whole lists are compared, so a second reset or a repeated maximum fails just as a missing one
  // does.
  const std::vector<int> maximums =
      expected.lengthShown ? std::vector<int>{expected.maximum} : std::vector<int>{};
  const std::vector<int> positions =
      expected.lengthShown ? std::vector<int>{0} : std::vector<int>{};
  if (seen.maximums != maximums || seen.positions != positions) {
    return "the progress bar was set wrongly";
  }
  if (seen.advances != expected.advances) {
    return "the progress bar advanced " + std::to_string(seen.advances) + " times, not " +
           std::to_string(expected.advances);
  }
  if (seen.shownTexts.size() != (expected.textShown ? 1u : 0u)) {
    return "the decrypted text was shown " + std::to_string(seen.shownTexts.size()) + " times";
  }
  // `Expect` sets `text` only together with `textShown`, so the count check above has already made
  // sure that `front()` exists.
  if (expected.text && seen.shownTexts.front() != *expected.text) {
    return "the text was " + Quoted(seen.shownTexts.front()) + ", the plain reading gives " +
           Quoted(*expected.text);
  }
  return std::nullopt;
}

// Holds the process-wide code page for one scope. The destructor also runs when the worker throws,
// so the setting does not leak into the next input. A copy would unpin too early, hence no
// copying.
class PinnedCodePage {
 public:
  explicit PinnedCodePage(int codePage) { platform::SetSystemAnsiCodePage(codePage); }
  ~PinnedCodePage() { platform::SetSystemAnsiCodePage(0); }
  PinnedCodePage(const PinnedCodePage&) = delete;
  PinnedCodePage& operator=(const PinnedCodePage&) = delete;
};

}  // namespace

FolderInput SplitFolderInput(std::span<const std::uint8_t> bytes) {
  FolderInput input;
  const std::uint8_t flags = bytes.empty() ? 0 : bytes[0];
  // Example: flags 0x8A give (0x8A >> 3) & 7 = 1, code page 1252; bit 7 is set and of the low bits
  // only bit 1 is, so Encode.dat is left out. With 0x0A the code page is the same but no file is
  // missing.
  input.codePage = kFolderCodePages[(flags >> 3) & 7];
  if ((flags & 0x80) != 0) {
    input.selectMissing = (flags & 1) != 0;
    input.encodeMissing = (flags & 2) != 0;
    input.dataMissing = (flags & 4) != 0;
  }
  std::span<const std::uint8_t> rest = bytes.subspan(std::min(bytes.size(), kFolderHeaderSize));
  input.select = Take(rest, SizeAt(bytes, 1));
  input.encode = Take(rest, SizeAt(bytes, 5));
  input.data = Take(rest, static_cast<std::uint32_t>(rest.size()));
  return input;
}

std::optional<std::string> CheckFolderInput(std::span<const std::uint8_t> bytes,
                                            ScratchFolder& folder) {
  const FolderInput input = SplitFolderInput(bytes);
  auto unlessMissing = [](bool missing, std::string_view file) {
    return missing ? std::nullopt : std::optional<std::string_view>(file);
  };
  // `PutFile` removes a file when given no value, which differs from an empty view: that leaves a
  // file of 0 bytes.
  folder.PutFile(kSelectFileName, unlessMissing(input.selectMissing, input.select));
  folder.PutFile(kEncodeFileName, unlessMissing(input.encodeMissing, input.encode));
  folder.PutFile(kDataFileName, unlessMissing(input.dataMissing, input.data));
  const ResultFilePaths paths = FilePathsOf(folder.Path());

  const PinnedCodePage pinned(input.codePage);
  // The pointer is kept here so that the record can still be read after the run.
  auto operations = std::make_shared<ObservingOperations>();
  const RunOutcome outcome =
      TMyThreadDecode::Execute({operations, std::make_shared<DecryptionLocks>()}, paths);
  return Compare(Expect(input), outcome, operations->What());
}

}  // namespace yanzhou::fuzzing
