/*
 * Runs encryptions and checks what they report and what they leave on disk. A run reads the text,
 * refuses it if it is too long or has characters that would not come back, draws the code numbers,
 * scans the text, and then writes a numbered Result folder with Data.dat, Encode.dat and
 * Select.dat. The tests compare recorded events, file bytes and folder counts, and decrypt some
 * results to confirm the text. Others force file errors, overlap runs or close the writing gate
 * midway, to check that locks are released and finished folders stay untouched.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "platform/paths.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "support/record_bytes.h"
#include "support/recording_operations.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::Int32At;
using testing::Le32;
using testing::ReadFileBytes;
using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::Workbench;
using Kind = RecordingOperations::Kind;
using namespace std::string_literals;
namespace fs = std::filesystem;

// The raw bytes of one result folder. Keeping them allows a later comparison with the same folder.
struct ResultFiles {
  std::string data, encode, select;
};

ResultFiles ReadResult(const std::string& folder) {
  const ResultFilePaths paths = FilePathsOf(folder);
  return {ReadFileBytes(paths.data), ReadFileBytes(paths.encode), ReadFileBytes(paths.select)};
}

// The code number that the result gives the unit: its lowest index in the result's table.
std::int32_t CodeNumberOf(const ResultFiles& files, char16_t unit) {
  // The first number in Select.dat says which table this run used, so the lookup has to start
  // there.
  const auto& table = kBuiltInCodeTables[std::size_t(Int32At(files.select, 0))];
  // The unit must be in that table. If it were not, find would return the end and the index would
  // lie one past the last entry.
  const auto index = std::size_t(std::find(table.begin(), table.end(), unit) - table.begin());
  // Encode.dat has 4 bytes per slot, so index 5 is read at byte 20.
  return Int32At(files.encode, index * 4);
}

// Code page 936 is pinned before the bench is built and outlives it. Tests that need another one
// pin it in an inner scope.
class EncryptionRun : public ::testing::Test {
 protected:
  ScopedCodePage codePage{936};
  Workbench bench;
};

TEST_F(EncryptionRun, ReportsEveryStepInOrder) {
  const auto run = bench.Encrypt(u"1");
  ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << run.outcome.reason;
  const std::string folder = platform::JoinPath(bench.StrCrypte(), "Result_1");
  EXPECT_EQ(run.outcome.resultFolder, folder);

  // The bar runs twice: over the 20983 code numbers, then over the characters of the text, here 1.
  // The source box becomes writable again after the scan's message, before the final message names
  // the folder, and the maximum of 0 at the end leaves the bar empty.
  const std::vector<RecordingOperations::Event> expected = {
      {Kind::ReadText, {}},
      {Kind::ReadLines, {}},
      {Kind::Maximum, {}, 20983},
      {Kind::Position, {}, 0},
      {Kind::Advance, {}, 20983},
      {Kind::Message, u"随机码表生成了：20983个随机值，请等待加密完成"},
      {Kind::Maximum, {}, 1},
      {Kind::Position, {}, 0},
      {Kind::Advance, {}, 1},
      {Kind::Message, u"加密成功，总共处理了1个字符,工具单次能处理的最大字符个数为100000"},
      {Kind::ReadOnly, {}, 0},
      {Kind::Position, {}, 0},
      {Kind::Status, u"加密结果存放目录为:" + platform::PathToText(bench.StrCrypte())},
      {Kind::Message, u"加密完成，可以打开" + platform::PathToText(folder) + u"解密！"},
      {Kind::Maximum, {}, 0},
  };
  EXPECT_EQ(run.operations->Events(), expected);
  EXPECT_FALSE(run.operations->SourceReadOnly());
}

// The expected bytes come from a function rather than a constant, because a table character's
// record depends on the numbers in that run's Encode.dat.
struct BytesCase {
  const char* name;
  std::u16string text;
  // The Data.dat bytes, given the result's files (code numbers are drawn afresh every run).
  std::function<std::string(const ResultFiles&)> data;
};

TEST_F(EncryptionRun, WritesTheRecordsOfEveryKindOfPosition) {
  // Raw records: four FF bytes, a length byte, the bytes themselves, and zeros up to 8. The s
  // suffix keeps the zeros.
  const std::string raw1 = "\xFF\xFF\xFF\xFF\x01\x31\x00\x00"s;
  const std::string cr = "\xFF\xFF\xFF\xFF\x01\x0D\x00\x00"s;
  const std::string lf = "\xFF\xFF\xFF\xFF\x01\x0A\x00\x00"s;
  // A raw record of length 0, written for each half of a final line break so that the text still
  // has one record per code unit.
  const std::string empty = "\xFF\xFF\xFF\xFF\x00\x00\x00\x00"s;
  // Searches the result's own table and Encode.dat, so the expectation holds whichever table the
  // run picked.
  const auto code = [](const ResultFiles& f, char16_t unit) {
    return Le32(CodeNumberOf(f, unit)) + std::string(4, '\0');
  };
  // Line breaks depend on their place: between two lines CR and LF become raw records with their
  // bytes, while at the end of the text both become empty ones. So "ab\r\n" gives two code records
  // and two empty records, 32 bytes in all.
  const std::vector<BytesCase> cases = {
      {"one table character", u"中", [&](auto& f) { return code(f, u'中'); }},
      {"the digit 1", u"1", [&](auto&) { return raw1; }},
      {"a full-width comma", u"\uFF0C", [](auto&) { return "\xFF\xFF\xFF\xFF\x02\xA3\xAC\x00"s; }},
      {"two lines", u"a\r\nb", [&](auto& f) { return code(f, u'a') + cr + lf + code(f, u'b'); }},
      {"a final line break", u"ab\r\n",
       [&](auto& f) { return code(f, u'a') + code(f, u'b') + empty + empty; }},
      {"a lone ideographic space", u"中\u3000文",
       [&](auto& f) {
         return code(f, u'中') + "\xFF\xFF\xFF\xFF\x02\xA1\xA1\x00"s + code(f, u'文');
       }},
  };
  for (const BytesCase& c : cases) {
    const auto run = bench.Encrypt(c.text);
    ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << c.name << ": " << run.outcome.reason;
    const ResultFiles files = ReadResult(run.outcome.resultFolder);
    EXPECT_EQ(files.data, c.data(files)) << c.name;
    EXPECT_EQ(files.select.size(), 8u) << c.name;
    // The stated length counts UTF-16 code units and includes a final line break: "ab\r\n" gives
    // 4.
    EXPECT_EQ(Int32At(files.select, 4), int(c.text.size())) << c.name;
  }
}

TEST_F(EncryptionRun, WritesTheTableAndTheCodeNumbers) {
  const auto run = bench.Encrypt(u"中文abc");
  ASSERT_EQ(run.outcome.end, RunOutcome::End::Done);
  const ResultFiles files = ReadResult(run.outcome.resultFolder);
  const std::int32_t select = Int32At(files.select, 0);
  EXPECT_EQ(files.select, Le32(select) + "\x05\x00\x00\x00"s);
  EXPECT_GE(select, 0);
  EXPECT_LE(select, 2);
  // 20983 slots of 4 bytes make 83932. This is an ASSERT because the loop below reads 4 bytes at a
  // time from this string.
  ASSERT_EQ(files.encode.size(), 83932u);
  std::set<std::int32_t> numbers;
  for (std::size_t at = 0; at < files.encode.size(); at += 4) {
    const std::int32_t number = Int32At(files.encode, at);
    ASSERT_GE(number, kLowestCodeNumber);
    ASSERT_LE(number, kHighestCodeNumber);
    numbers.insert(number);
  }
  // As many distinct numbers as slots means that no number was given twice; a duplicate would make
  // decryption return the lower slot's character.
  EXPECT_EQ(numbers.size(), 20983u);
  // Five characters at 8 bytes each.
  EXPECT_EQ(files.data.size(), 40u);
}

TEST_F(EncryptionRun, TakesUpTo100000CodeUnitsAndRefusesMore) {
  // The limit itself is allowed: 100000 code units give 100000 records, or 800000 bytes.
  const auto longest = bench.Encrypt(std::u16string(100000, u'中'));
  ASSERT_EQ(longest.outcome.end, RunOutcome::End::Done);
  EXPECT_EQ(fs::file_size(FilePathsOf(longest.outcome.resultFolder).data), 800000u);

  const auto tooLong = bench.Encrypt(std::u16string(100001, u'a'));
  EXPECT_EQ(tooLong.outcome.end, RunOutcome::End::Refused);
  // The length is checked right after the text is read: no lines are read and the bar is not
  // touched. The source box is still made writable again.
  const std::vector<RecordingOperations::Event> expected = {
      {Kind::ReadText, {}},
      {Kind::Message, u"待加密字符串最大长度超过100000，加密失败"},
      {Kind::ReadOnly, {}, 0},
  };
  EXPECT_EQ(tooLong.operations->Events(), expected);
  // The one folder is from the longest text; the refused run added none.
  EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), 1);
}

// A text that must be refused under the given code page, with the message naming the first
// character at fault by line, column and code point.
struct RefusalCase {
  const char* name;
  int codePage;
  std::u16string text;
  std::u16string message;
};

// A character that a raw record would not give back is refused before anything is made.
TEST_F(EncryptionRun, RefusesTextsThatWouldNotComeBackWhole) {
  const std::vector<RefusalCase> cases = {
      {"emoji: named by its code point, not by its first half", 936, u"a\U0001F600",
       u"待加密字符串第1行第2列的字符U+1F600无法原样保存到加密文件中，加密失败"},
      {"a surrogate half alone", 936,
       u"ab\xD83D"
       u"c",
       u"待加密字符串第1行第3列的字符U+D83D无法原样保存到加密文件中，加密失败"},
      {"a low half alone at the end of a line", 936, u"ab\xDE00\r\nc",
       u"待加密字符串第1行第3列的字符U+DE00无法原样保存到加密文件中，加密失败"},
      {"NUL", 936, std::u16string(u"ab\0c", 4),
       u"待加密字符串第1行第3列的字符U+0000无法原样保存到加密文件中，加密失败"},
      {"Thai under 936", 936, u"x\r\n\u0E01",
       u"待加密字符串第2行第1列的字符U+0E01无法原样保存到加密文件中，加密失败"},
      {"lone U+3000 under 1252", 1252, u"中\u3000文",
       u"待加密字符串第1行第2列的字符U+3000无法原样保存到加密文件中，加密失败"},
      {"after carriable raw characters", 936, u"\u4E2D\u00E9\u00E9\uAC00",
       u"待加密字符串第1行第4列的字符U+AC00无法原样保存到加密文件中，加密失败"},
  };
  for (const RefusalCase& c : cases) {
    // Replaces the fixture's code page for one case and gives it back at the end of the iteration.
    ScopedCodePage pinned(c.codePage);
    const auto run = bench.Encrypt(c.text);
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused) << c.name;
    // No maximum is set, so the refusal comes before code numbers are drawn.
    const std::vector<RecordingOperations::Event> expected = {{Kind::ReadText, {}},
                                                              {Kind::ReadLines, {}},
                                                              {Kind::Message, c.message},
                                                              {Kind::ReadOnly, {}, 0}};
    EXPECT_EQ(run.operations->Events(), expected) << c.name;
  }
  EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), 0);

  ScopedCodePage western(1252);  // a U+3000 that the table codes needs no code page
  EXPECT_EQ(bench.Encrypt(u"\u3000a").outcome.end, RunOutcome::End::Done);
}

TEST_F(EncryptionRun, NumbersFoldersFromWhatItFindsAndNeverReusesOne) {
  const auto in = [this](std::string_view name) {
    return platform::JoinPath(bench.StrCrypte(), name);
  };
  fs::create_directory(in("Result_1"));
  fs::create_directory(in("Result_2"));
  fs::create_directory(in(".hidden"));
  testing::WriteFileBytes(in("notes.txt"), "x");
  // Three folders are found, the hidden one included, and the text file is not counted, so the new
  // number is 3 + 1 = 4. Plain counting of Result folders would have given 3.
  EXPECT_EQ(bench.Encrypt(u"a").outcome.resultFolder, in("Result_4"));

  // Result_1 was moved away: the count gives 4 again, which exists, so 5 is claimed.
  fs::remove(in("Result_1"));
  // Overwrites a file of Result_4 with a marker, so that a later run writing into that folder
  // would be noticed.
  const std::string kept = platform::JoinPath(in("Result_4"), "Data.dat");
  testing::WriteFileBytes(kept, "keep");
  EXPECT_EQ(bench.Encrypt(u"b").outcome.resultFolder, in("Result_5"));
  EXPECT_EQ(ReadFileBytes(kept), "keep");
}

// The desktop program's gate: closing waits for a folder being written to be whole, and no
// folder is started once it is closed.
TEST_F(EncryptionRun, AClosedGateWaitsForTheFolderBeingWrittenAndStartsNoOther) {
  // One gate is shared by both runs of this test, as the shared lambda puts it into the settings
  // of each.
  auto gate = std::make_shared<ResultWritingGate>();
  const auto shared = [&](std::shared_ptr<testing::RecordingOperations> operations) {
    TMyThread::Shared with = bench.EncryptionShared(std::move(operations));
    with.gate = gate;
    return with;
  };
  const std::string folder = platform::JoinPath(bench.StrCrypte(), "Result_1");
  std::future<void> closed;
  std::shared_future<RunOutcome> run;
  {
    // Held here, the run stops after Data.dat, in the middle of its folder.
    const std::lock_guard hold(bench.EncryptionShared(nullptr).locks->EncryptEncodeLock);
    run = TMyThread::Create(shared(std::make_shared<testing::RecordingOperations>(u"写完再走")));
    // Data.dat on disk shows that the run has entered its folder. Closing the gate earlier could
    // stop the run before it starts writing, which is a different case.
    while (!fs::exists(platform::JoinPath(folder, "Data.dat"))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Needs a thread of its own: CloseAndWait blocks until the folder is whole, and this thread
    // must still release the lock that the run is waiting for.
    closed = std::async(std::launch::async, [&] { gate->CloseAndWait(); });
    EXPECT_EQ(closed.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the gate closed while a folder was half written";
  }
  closed.wait();
  // Checked before run.get(), because waiting for the run would itself make the folder complete
  // and hide a gate that closed too early.
  EXPECT_TRUE(fs::exists(platform::JoinPath(folder, "Select.dat")));
  EXPECT_EQ(run.get().end, RunOutcome::End::Done);

  const auto late = std::make_shared<testing::RecordingOperations>(u"太晚了");
  const RunOutcome refused = TMyThread::Create(shared(late)).get();
  // A run created after closing ends as Failed, and the folder count below stays at 1.
  EXPECT_EQ(refused.end, RunOutcome::End::Failed);
  EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), 1);
  EXPECT_EQ(bench.Decrypt(folder).operations->DecryptedBox(), u"写完再走\r\n");
}

TEST_F(EncryptionRun, MakesStrCrypteWhenItIsMissing) {
  // StrCrypte is still empty here, which remove needs in order to delete a folder.
  fs::remove(bench.StrCrypte());
  const auto run = bench.Encrypt(u"a");
  EXPECT_EQ(run.outcome.resultFolder, platform::JoinPath(bench.StrCrypte(), "Result_1"));
}

#ifndef _WIN32
// Limits the size of files this process writes, and lifts the limit again.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write fails with an error instead, and that error is what the tests need. The destructor
    // does not undo this setting.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    // Lowers the soft limit and keeps the hard one, since an unprivileged process can raise its
    // soft limit again but not its hard limit.
    const rlimit limited{bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }

 private:
  rlimit previous_{};
};
#endif

// One way to make saving fail. breakIt runs before the encryption and mendIt after it, so that the
// same bench can go on to the next case.
struct FailureCase {
  const char* name;
  std::function<void(Workbench&)> breakIt;
  std::function<void(Workbench&)> mendIt;
  std::uint64_t fileSizeLimit;  // 0: none
};

// A failed folder or file ends the run with a box saying where, with every lock released.
TEST_F(EncryptionRun, FailsWithABoxAndReleasesEverything) {
  const auto earlier = bench.Encrypt(u"earlier");
  const ResultFiles earlierFiles = ReadResult(earlier.outcome.resultFolder);
  // The cases that use it are left out on Windows, where it would otherwise cause a warning.
  [[maybe_unused]] const auto nothing = [](Workbench&) {};
  // Folders are renamed rather than deleted, so the earlier result survives. The limits pick the
  // file that fails: 200 characters need 1600 bytes of Data.dat, which exceeds 1000 but fits in
  // 20000, whereas Encode.dat's 83932 bytes exceed both.
  const std::vector<FailureCase> cases = {
      {"StrCrypte is a file",
       [](Workbench& b) {
         fs::rename(b.StrCrypte(), b.StrCrypte() + ".away");
         testing::WriteFileBytes(b.StrCrypte(), "");
       },
       [](Workbench& b) {
         fs::remove(b.StrCrypte());
         fs::rename(b.StrCrypte() + ".away", b.StrCrypte());
       },
       0},
      {"the workspace is gone",
       [](Workbench& b) { fs::rename(b.Workspace()->TempDir, b.Workspace()->TempDir + ".away"); },
       [](Workbench& b) { fs::rename(b.Workspace()->TempDir + ".away", b.Workspace()->TempDir); },
       0},
#ifndef _WIN32  // Windows has no per-process file-size limit to run into
      {"Data.dat runs into the size limit", nothing, nothing, 1000},
      {"Encode.dat runs into the size limit", nothing, nothing, 20000},
#endif
  };
  for (const FailureCase& c : cases) {
    c.breakIt(bench);
    // Declared outside the inner scope, so the result outlives the size limit, which has to be
    // lifted before the next encryption writes its files.
    Workbench::Encryption run;
    {
#ifndef _WIN32
      std::optional<FileSizeLimit> limit;
      if (c.fileSizeLimit != 0) limit.emplace(c.fileSizeLimit);
#endif
      run = bench.Encrypt(std::u16string(200, u'x'));
    }
    c.mendIt(bench);
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Failed) << c.name;
    // The code numbers' box, the scan's, then what could not be saved, where and why.
    const auto messages = run.operations->Messages();
    // An ASSERT, because messages[2] is read next. Three messages also show that saving is tried
    // after the scan's box.
    ASSERT_EQ(messages.size(), 3u) << c.name;
    EXPECT_TRUE(messages[2].starts_with(u"加密结果保存失败\n" + testing::ToText(bench.StrCrypte())))
        << c.name;
    EXPECT_FALSE(run.operations->SourceReadOnly()) << c.name;
    // A failed run leaves the maximum at the text's 200 units, while a successful one ends by
    // setting it to 0.
    EXPECT_EQ(run.operations->ProgressMaximum(), 200) << c.name;
    EXPECT_EQ(run.operations->ProgressPosition(), 0) << c.name;

    // Every lock was released: the same program encrypts again at once.
    EXPECT_EQ(bench.Encrypt(u"next").outcome.end, RunOutcome::End::Done) << c.name;
  }
  // None of the failures, nor the renaming of StrCrypte, may change a folder finished before them.
  const ResultFiles after = ReadResult(earlier.outcome.resultFolder);
  EXPECT_EQ(after.data, earlierFiles.data);
  EXPECT_EQ(after.encode, earlierFiles.encode);
  EXPECT_EQ(after.select, earlierFiles.select);
}

TEST_F(EncryptionRun, TwoRunsAtOnceWriteTwoFolders) {
  auto first = std::make_shared<RecordingOperations>(u"第一");
  auto second = std::make_shared<RecordingOperations>(u"second");
  auto firstRun = TMyThread::Create(bench.EncryptionShared(first));
  auto secondRun = TMyThread::Create(bench.EncryptionShared(second));
  const std::string a = firstRun.get().resultFolder;
  const std::string b = secondRun.get().resultFolder;
  EXPECT_NE(a, b);
  // Which run gets which number is not fixed, so the names are compared as a set. The decryptions
  // below then tie each text to the folder its own run reported.
  EXPECT_EQ(std::set<std::string>({a, b}),
            std::set<std::string>({platform::JoinPath(bench.StrCrypte(), "Result_1"),
                                   platform::JoinPath(bench.StrCrypte(), "Result_2")}));
  EXPECT_EQ(bench.Decrypt(a).operations->DecryptedBox(), u"第一\r\n");
  EXPECT_EQ(bench.Decrypt(b).operations->DecryptedBox(), u"second\r\n");
}

TEST_F(EncryptionRun, WritesOnlyAfterTheScanBoxIsClosedAndLetsDecryptionsRunMeanwhile) {
  const auto old = bench.Encrypt(u"旧的");
  auto operations = std::make_shared<RecordingOperations>(u"abc");
  std::promise<void> close;
  std::shared_future<void> closed = close.get_future().share();
  // The handler holds the run inside its scan message until the promise is set. It captures the
  // shared_future by value, so it has its own handle on the state it waits for.
  operations->AnswerMessagesWith([closed](const std::u16string& text) {
    if (text.starts_with(u"加密成功")) closed.wait();
  });
  auto run = TMyThread::Create(bench.EncryptionShared(operations));
  // The second message is the scan's, after the one about the code numbers, so from here on the
  // run is held.
  operations->WaitForMessages(2);

  // Still just the old folder: the held run has not made its own yet.
  EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), 1);
  // Would not return if the waiting encryption held a lock that decryption needs.
  const auto decryption = bench.Decrypt(old.outcome.resultFolder);
  EXPECT_EQ(decryption.operations->DecryptedBox(), u"旧的\r\n");

  // Lets the run go on; this has to come before run.get(), which would otherwise wait forever.
  close.set_value();
  EXPECT_EQ(run.get().end, RunOutcome::End::Done);
  EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), 2);
}

}  // namespace
}  // namespace yanzhou
