// Faults during a decryption run: files that vanish or change between the folder's
// recognition and the worker, or while its first box is open; files that are folders, FIFOs
// or devices; a read that fails after the file opened. No crash, every lock and file
// released, and what the user sees as the run's rules say.

#include "decryption_faults_support.h"

namespace yanzhou::decryption_faults {
namespace {

enum class When { BeforeTheWorkerStarts, WhileTheFirstBoxIsOpen };

struct VanishingCase {
  const char* name;
  When when;
  std::function<void(const std::string& folder)> strike;
  RunOutcome::End end;
  std::function<Events(int length, const std::u16string& text)> events;
};

TEST_F(DecryptionFaults, FilesThatVanishOrChangeBeforeTheyAreRead) {
  const auto nothing = [](int, const std::u16string&) { return NothingShown(); };
  const auto lengthOnly = [](int length, const std::u16string&) { return LengthShown(length); };
  const auto everything = [](int length, const std::u16string& text) {
    return TextShown(length, text, true);
  };
  const auto firstThree = [](int length, const std::u16string& text) {
    return TextShown(length, text.substr(0, 3), true);
  };
  const auto data = [](const std::string& folder) { return FilePathsOf(folder).data; };
  const std::vector<VanishingCase> cases = {
      {"Select.dat is gone", When::BeforeTheWorkerStarts,
       [](auto& f) { fs::remove(FilePathsOf(f).select); }, RunOutcome::End::Failed, nothing},
      {"Encode.dat is gone", When::BeforeTheWorkerStarts,
       [](auto& f) { fs::remove(FilePathsOf(f).encode); }, RunOutcome::End::Failed, nothing},
      {"Data.dat is gone", When::BeforeTheWorkerStarts, [&](auto& f) { fs::remove(data(f)); },
       RunOutcome::End::Failed, lengthOnly},
      {"the whole folder is gone", When::BeforeTheWorkerStarts, [](auto& f) { fs::remove_all(f); },
       RunOutcome::End::Failed, nothing},

      {"Data.dat is cut in the middle of its fourth record", When::BeforeTheWorkerStarts,
       [&](auto& f) { Truncate(data(f), 8 * 3 + 5); }, RunOutcome::End::Done, firstThree},
      // Select.dat and Encode.dat have been read by then; Data.dat has not been opened.
      {"Data.dat is deleted while the first box is open", When::WhileTheFirstBoxIsOpen,
       [&](auto& f) { fs::remove(data(f)); }, RunOutcome::End::Failed, lengthOnly},
      {"Data.dat is cut mid-record while the first box is open", When::WhileTheFirstBoxIsOpen,
       [&](auto& f) { Truncate(data(f), 8 * 3 + 1); }, RunOutcome::End::Done, firstThree},
      {"Select.dat and Encode.dat are deleted while the first box is open",
       When::WhileTheFirstBoxIsOpen,
       [](auto& f) {
         fs::remove(FilePathsOf(f).select);
         fs::remove(FilePathsOf(f).encode);
       },
       RunOutcome::End::Done, everything},
  };
  for (const VanishingCase& c : cases) {
    const std::string folder = FreshCopy();
    const ResultFilePaths paths = FilePathsOf(folder);  // as the chooser recognised them
    auto operations = std::make_shared<RecordingOperations>();
    if (c.when == When::BeforeTheWorkerStarts) {
      c.strike(folder);
    } else {
      operations->AnswerMessagesWith([&](const std::u16string& box) {
        if (box.starts_with(u"解密端总共有")) c.strike(folder);
      });
    }
    const RunOutcome outcome = testing::AwaitRun(
        TMyThreadDecode::Create(bench.DecryptionShared(operations), paths), c.name);
    EXPECT_EQ(outcome.end, c.end) << c.name;
    EXPECT_EQ(outcome.reason.empty(), c.end == RunOutcome::End::Done) << c.name;
    EXPECT_EQ(operations->Events(), c.events(length, text)) << c.name;
    ExpectUnharmed(c.name);
  }
}

struct NotRegularCase {
  const char* name;
  When when;
  std::function<std::string(const ResultFilePaths&)> file;  // which one is replaced
  std::function<void(const std::string&)> make;
};

// Anything but a regular file in a result file's place is refused with a message naming it,
// before it is read: a FIFO would wait for a writer for ever (opened for reading and
// writing, the reader holds its own writing end), /dev/zero would never end.
TEST_F(DecryptionFaults, ResultFilesThatAreNoRegularFilesAreRefusedBeforeTheyAreRead) {
  const auto select = [](const ResultFilePaths& p) { return p.select; };
  const auto encode = [](const ResultFilePaths& p) { return p.encode; };
  const auto data = [](const ResultFilePaths& p) { return p.data; };
  const std::vector<NotRegularCase> cases = {
      {"Select.dat is a folder", When::BeforeTheWorkerStarts, select, MakeFolder},
      {"Encode.dat is a folder", When::BeforeTheWorkerStarts, encode, MakeFolder},
      {"Data.dat is a folder", When::BeforeTheWorkerStarts, data, MakeFolder},
      {"Select.dat is a FIFO", When::BeforeTheWorkerStarts, select, MakeFifo},
      {"Encode.dat is a FIFO", When::BeforeTheWorkerStarts, encode, MakeFifo},
      {"Data.dat is a FIFO", When::BeforeTheWorkerStarts, data, MakeFifo},
      {"Select.dat is a link to /dev/zero", When::BeforeTheWorkerStarts, select, LinkToDevZero},
      {"Encode.dat is a link to /dev/zero", When::BeforeTheWorkerStarts, encode, LinkToDevZero},
      {"Data.dat is a link to /dev/zero", When::BeforeTheWorkerStarts, data, LinkToDevZero},
      {"Data.dat is a link to /dev/null", When::BeforeTheWorkerStarts, data, LinkToDevNull},
      // Select.dat and Encode.dat have been read by then; Data.dat has not been opened.
      {"Data.dat becomes a folder while the first box is open", When::WhileTheFirstBoxIsOpen, data,
       MakeFolder},
      {"Data.dat becomes a FIFO while the first box is open", When::WhileTheFirstBoxIsOpen, data,
       MakeFifo},
      {"Data.dat becomes a link to /dev/zero while the first box is open",
       When::WhileTheFirstBoxIsOpen, data, LinkToDevZero},
  };
  for (const NotRegularCase& c : cases) {
    const ResultFilePaths paths = FilePathsOf(FreshCopy());
    const std::string file = c.file(paths);
    auto operations = std::make_shared<RecordingOperations>();
    if (c.when == When::BeforeTheWorkerStarts) {
      Replace(file, c.make);
    } else {
      operations->AnswerMessagesWith([&](const std::u16string& box) {
        if (box.starts_with(u"解密端总共有")) Replace(file, c.make);
      });
    }
    const RunOutcome outcome = testing::AwaitRun(
        TMyThreadDecode::Create(bench.DecryptionShared(operations), paths), c.name);
    EXPECT_EQ(outcome.end, RunOutcome::End::Refused) << c.name;
    EXPECT_NE(outcome.reason.find(file), std::string::npos) << c.name << ": " << outcome.reason;
    const Events before =
        c.when == When::BeforeTheWorkerStarts ? NothingShown() : LengthShown(length);
    EXPECT_EQ(operations->Events(), RefusedNotRegular(before, file)) << c.name;
    ExpectUnharmed(c.name);
  }
}

// A read that fails after Data.dat opened: Data.dat leads to this process's own memory,
// which opens for reading and writing but gives an I/O error at offset 0. The text decoded
// so far (none) is shown, with no "解密成功！".
TEST_F(DecryptionFaults, AReadErrorAfterDataDatOpenedShowsTheTextSoFar) {
  const std::string folder = FreshCopy();
  const ResultFilePaths paths = FilePathsOf(folder);
  fs::remove(paths.data);
  fs::create_symlink("/proc/self/mem", paths.data);
  auto operations = std::make_shared<RecordingOperations>();
  const RunOutcome outcome = testing::AwaitRun(
      TMyThreadDecode::Create(bench.DecryptionShared(operations), paths), "the failing read");
  EXPECT_EQ(outcome.end, RunOutcome::End::Failed);
  EXPECT_EQ(outcome.reason, "cannot read " + paths.data + ": " + std::strerror(EIO));
  EXPECT_EQ(operations->Events(), TextShown(length, u"", false));
  EXPECT_EQ(operations->DecryptedBox(), u"\r\n");
  ExpectUnharmed("the failing read");
}

}  // namespace
}  // namespace yanzhou::decryption_faults
