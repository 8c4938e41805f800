/*
 * Runs decryptions on result folders and compares the recorded events, messages, progress, text
 * and outcome with what is expected. Folders come either from the bench's own encryption, for
 * round trips, or from byte strings put together by the record builders and written by MakeFolder.
 * Select.dat picks a table and states a length, Encode.dat holds one code number per table slot,
 * and each 8-byte Data.dat record holds either a code number to look up there or raw bytes in the
 * code page. Damaged and oversized folders are covered too, and randomly damaged ones are compared
 * with a separate literal implementation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/code_page.h"
#include "platform/text.h"
#include "reference/literal_algorithms.h"
#include "resultfolder/result_folder.h"
#include "support/record_bytes.h"
#include "support/recording_operations.h"
#include "support/runs.h"
#include "support/temp_folder.h"
#include "support/text_shapes.h"

namespace yanzhou {
namespace {

using testing::Le32;
using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::Workbench;
using Kind = RecordingOperations::Kind;
using namespace std::string_literals;
namespace fs = std::filesystem;

// Eight bytes: the table number, then the stated length, both little-endian. SelectRecord(2, 2)
// picks table 2 and announces 2 characters.
std::string SelectRecord(std::int32_t select, std::int32_t length) {
  return Le32(select) + Le32(length);
}

// The s suffix matters: it keeps the four zero bytes, which a plain literal would end at its first
// NUL. The record is then 8 bytes long, as the reader counts them.
std::string CodeRecord(std::int32_t codeNumber) {
  return Le32(codeNumber) + "\0\0\0\0"s;
}

// Layout: -1 in bytes 0 to 3 where a code number would stand, the length byte at 4, then three
// bytes from offset 5. At most 3 bytes may be passed, or the copy runs past the record. The length
// is given apart from the bytes so that a test can state one that does not match them, such as 200
// for "ab".
std::string RawRecord(std::string_view bytes, std::uint8_t length) {
  std::string record = Le32(-1) + static_cast<char>(length) + "\0\0\0"s;
  std::copy(bytes.begin(), bytes.end(), record.begin() + 5);
  return record;
}

// Code numbers 1000 + slot for the first `count` slots.
std::string EncodeRecords(int count) {
  // Four bytes per slot, so the byte offset is the slot times 4. A count below 20983 leaves the
  // last slots of the table without a record.
  std::string bytes;
  for (int slot = 0; slot < count; ++slot) bytes += Le32(1000 + slot);
  return bytes;
}

// The expected text of a code record: the code unit at a slot of a built-in table, as a string so
// that several can be joined with +.
std::u16string Entry(int table, int index) {
  return std::u16string(1, kBuiltInCodeTables[std::size_t(table)][std::size_t(index)]);
}

// An unset member means that the file is not created at all, while an empty string creates an
// empty file. The two end differently: a missing Data.dat fails, an empty one decrypts to nothing.
struct HandMadeFolder {
  std::optional<std::string> select, encode, data;
};

// The name has to be new within the root when files are to start from nothing, since an existing
// folder is not emptied. Callers either use a fresh TempFolder per case or different names.
std::string MakeFolder(const testing::TempFolder& root, const std::string& name,
                       const HandMadeFolder& files) {
  const std::string folder = root / name;
  fs::create_directory(folder);
  const ResultFilePaths paths = FilePathsOf(folder);
  if (files.select) testing::WriteFileBytes(paths.select, *files.select);
  if (files.encode) testing::WriteFileBytes(paths.encode, *files.encode);
  if (files.data) testing::WriteFileBytes(paths.data, *files.data);
  return folder;
}

// The code page is declared first, so it is pinned before the bench is built and restored after
// the bench is gone. The raw bytes in these tests, such as A3 AC for U+FF0C, are read under 936.
class Decryption : public ::testing::Test {
 protected:
  ScopedCodePage codePage{936};
  Workbench bench;
};

TEST_F(Decryption, GivesBackTheTextWithEveryStepInOrder) {
  const auto encryption = bench.Encrypt(u"你好1");
  const auto run = bench.Decrypt(encryption.outcome.resultFolder);
  ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << run.outcome.reason;
  // The length message comes before the records are read, and the text is shown once, after the
  // bar has advanced by 3. ShowText carries the bare text; the box ends up with a line break
  // added.
  const std::vector<RecordingOperations::Event> expected = {
      {Kind::Position, {}, 0}, {Kind::Maximum, {}, 3},     {Kind::Message, u"解密端总共有：3字符"},
      {Kind::Advance, {}, 3},  {Kind::ShowText, u"你好1"}, {Kind::Message, u"解密成功！"},
  };
  EXPECT_EQ(run.operations->Events(), expected);
  EXPECT_EQ(run.operations->DecryptedBox(), u"你好1\r\n");
  EXPECT_EQ(run.operations->ProgressPosition(), 3);
}

TEST_F(Decryption, RoundTripsTextsOfEveryShape) {
  // A fixed seed repeats the same texts on each run. Lengths asked for grow from 1 to 1 + 11 * 37
  // = 408.
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    std::u16string text = testing::RandomCarriableText(random, 1 + round * 37);
    const auto encryption = bench.Encrypt(text);
    ASSERT_EQ(encryption.outcome.end, RunOutcome::End::Done) << encryption.outcome.reason;
    // The box ends with one added line break whether or not the text had one, so one is taken off
    // here before u"\r\n" is appended below. A text ending in two line breaks keeps the first.
    if (text.ends_with(u"\r\n")) text.resize(text.size() - 2);  // the final line break is no line
    EXPECT_EQ(bench.Decrypt(encryption.outcome.resultFolder).operations->DecryptedBox(),
              text + u"\r\n")
        << testing::Describe(text);
  }
}

// The files of one folder with the results a completed decryption must give. The data member has
// to be set, because the test derives the expected progress from its size.
struct ReadingCase {
  const char* name;
  HandMadeFolder files;
  std::u16string text;
  std::u16string firstMessage;
  int progressMaximum;
};

TEST_F(Decryption, ReadsFilesByTheReadingRules) {
  const std::string full = EncodeRecords(20983);
  // Number 42 sits at slots 2 and 4, so looking it up must give slot 2.
  const std::string duplicate = Le32(1000) + Le32(1001) + Le32(42) + Le32(1003) + Le32(42);
  // Slots beyond a short Encode.dat act as if they held 0. With 100 records, slots 0 to 99 are
  // filled, so 1099 finds slot 99 and 0 finds slot 100, the first unfilled one. Incomplete records
  // at the end of a file are dropped, which is why three stray bytes after those 100 records leave
  // slot 100 at 0. Records past slot 20982 are ignored, so 77 placed there gives nothing. The
  // stated length sets the message and the bar but does not cut the text: two records with a
  // length of 1 still give "ab".
  const std::vector<ReadingCase> cases = {
      {"two Select records: the second counts",
       {SelectRecord(1, 99) + SelectRecord(2, 2), full, CodeRecord(1000) + CodeRecord(1001)},
       Entry(2, 0) + Entry(2, 1),
       u"解密端总共有：2字符",
       2},
      {"12-byte Select.dat: its first record",
       {SelectRecord(0, 1) + "\x02\x00\x00\x00"s, full, CodeRecord(1005)},
       Entry(0, 5),
       u"解密端总共有：1字符",
       1},
      {"short Encode.dat: code number 0 matches slot 100",
       {SelectRecord(0, 2), EncodeRecords(100), CodeRecord(0) + CodeRecord(1099)},
       Entry(0, 100) + Entry(0, 99),
       u"解密端总共有：2字符",
       2},
      {"many code numbers on a short Encode.dat: code number 0 still matches slot 100",
       {SelectRecord(0, 6), EncodeRecords(100),
        CodeRecord(1000) + CodeRecord(1001) + CodeRecord(1002) + CodeRecord(1003) +
            CodeRecord(1099) + CodeRecord(0) + CodeRecord(5)},
       Entry(0, 0) + Entry(0, 1) + Entry(0, 2) + Entry(0, 3) + Entry(0, 99) + Entry(0, 100),
       u"解密端总共有：6字符",
       6},
      {"a piece of a record ending Encode.dat is no record: slot 100 still holds 0",
       {SelectRecord(0, 2), EncodeRecords(100) + "\x07\x00\x00"s, CodeRecord(0) + CodeRecord(7)},
       Entry(0, 100),
       u"解密端总共有：2字符",
       2},
      {"two slots with one number: the lower wins",
       {SelectRecord(1, 1), duplicate, CodeRecord(42)},
       Entry(1, 2),
       u"解密端总共有：1字符",
       1},
      {"unknown code numbers and empty raw records give nothing",
       {SelectRecord(0, 3), full, CodeRecord(7) + RawRecord("", 0) + CodeRecord(1003)},
       Entry(0, 3),
       u"解密端总共有：3字符",
       3},
      {"trailing bytes of Data.dat are no record",
       {SelectRecord(0, 1), full, RawRecord("1", 1) + "\xFF\xFF\xFF\xFF"s},
       u"1",
       u"解密端总共有：1字符",
       1},
      {"more records than the length",
       {SelectRecord(0, 1), full, RawRecord("a", 1) + RawRecord("b", 1)},
       u"ab",
       u"解密端总共有：1字符",
       1},
      {"empty Data.dat", {SelectRecord(0, 4), full, ""}, u"", u"解密端总共有：4字符", 4},
      {"a double-byte raw character",
       {SelectRecord(0, 1), full, RawRecord("\xA3\xAC", 2)},
       u"\uFF0C",
       u"解密端总共有：1字符",
       1},
      {"a length byte above 2 takes the record's 2 bytes",
       {SelectRecord(0, 1), full, RawRecord("ab", 200)},
       u"ab",
       u"解密端总共有：1字符",
       1},
      {"a negative length keeps the bar at 0",
       {SelectRecord(0, -5), full, RawRecord("x", 1)},
       u"x",
       u"解密端总共有：-5字符",
       0},
      {"Encode.dat records past the last slot are skipped",
       {SelectRecord(0, 1), full + Le32(77) + Le32(78), CodeRecord(77)},
       u"",
       u"解密端总共有：1字符",
       1},
  };
  for (const ReadingCase& c : cases) {
    // A fresh root for each case, since they all use the name "folder" and a file left from the
    // case before would count.
    testing::TempFolder root;
    const auto run = bench.Decrypt(MakeFolder(root, "folder", c.files));
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Done) << c.name << ": " << run.outcome.reason;
    EXPECT_EQ(run.operations->DecryptedBox(), c.text + u"\r\n") << c.name;
    EXPECT_EQ(run.operations->Messages(),
              (std::vector<std::u16string>{c.firstMessage, u"解密成功！"}))
        << c.name;
    EXPECT_EQ(run.operations->ProgressMaximum(), c.progressMaximum) << c.name;
    // Whole records only: 12 bytes give 1. The bar stops at its maximum, so 7 records with a
    // length of 6 end at 6, and a length of -5 keeps it at 0.
    const int records = int(c.files.data->size() / 8);
    EXPECT_EQ(run.operations->ProgressPosition(), std::min(records, c.progressMaximum)) << c.name;
  }
}

// A folder whose decryption must end early, with the messages shown until then. The outcome is
// Failed for a missing file and Refused for contents that cannot be used.
struct StopCase {
  const char* name;
  HandMadeFolder files;
  std::vector<std::u16string> messages;
  RunOutcome::End end;
  bool memo2Changed;
};

TEST_F(Decryption, StopsWhereTheFolderCannotBeDecrypted) {
  const std::string full = EncodeRecords(20983);
  const std::string data = RawRecord("a", 1);
  // The messages also show the order of work. Without Data.dat the length has already been
  // announced, while a missing Encode.dat stops the run before that message.
  const std::vector<StopCase> cases = {
      {"no Select.dat", {std::nullopt, full, data}, {}, RunOutcome::End::Failed, false},
      {"no Encode.dat",
       {SelectRecord(0, 1), std::nullopt, data},
       {},
       RunOutcome::End::Failed,
       false},
      {"no Data.dat",
       {SelectRecord(0, 1), full, std::nullopt},
       {u"解密端总共有：1字符"},
       RunOutcome::End::Failed,
       false},
      {"Select.dat without a whole record",
       {"\x01\x00\x00\x00"s, full, data},
       {u"Select.dat中没有完整的记录，无法解密该文件夹"},
       RunOutcome::End::Refused,
       false},
      {"a table number that does not exist",
       {SelectRecord(3, 1), full, data},
       {u"Select.dat中的码表编号3无效，无法解密该文件夹"},
       RunOutcome::End::Refused,
       false},
  };
  // Made before the loop, so that each broken folder can be followed by a decryption known to
  // work.
  const std::string good = bench.Encrypt(u"好").outcome.resultFolder;
  for (const StopCase& c : cases) {
    testing::TempFolder root;
    const auto run = bench.Decrypt(MakeFolder(root, "folder", c.files));
    // Every lock was released on the way out: the next decryption goes through.
    EXPECT_EQ(bench.Decrypt(good).operations->DecryptedBox(), u"好\r\n") << c.name;
    EXPECT_EQ(run.outcome.end, c.end) << c.name;
    // A reason is required even in the cases that show no message.
    EXPECT_FALSE(run.outcome.reason.empty()) << c.name;
    EXPECT_EQ(run.operations->Messages(), c.messages) << c.name;
    // Kept in one variable so that begin and end belong to the same container.
    const auto events = run.operations->Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](auto& e) { return e.kind == Kind::ShowText; }),
              c.memo2Changed ? 1 : 0)
        << c.name;
  }
}

// No folder the program writes holds more Data.dat records than the longest text has code
// units. A Data.dat of that many is decrypted; one record more and it is refused before a
// record is read. Select.dat's last whole record counts however many come before it.
TEST_F(Decryption, RefusesADataDatLargerThanAnyResultFolderBeforeReadingIt) {
  std::string selects;
  // 999 whole records naming table 1 are followed by one naming table 0 with length 7 and by three
  // stray bytes. The announced 7 shows that the last whole record was used.
  for (int i = 0; i < 999; ++i) selects += SelectRecord(1, i);
  selects += SelectRecord(0, 7) + "\x02\0\0"s;
  std::string most;
  // The refusal message below states 800008 bytes, which is 100001 records of 8, so the limit is
  // 100000 records.
  for (std::uint64_t i = 0; i < kMostDataRecords; ++i) most += RawRecord("a", 1);
  testing::TempFolder root;

  // Seven stray bytes are one short of another record, so this file is longer than the limit times
  // 8 and must still be accepted. Three Encode.dat records are enough because raw records need no
  // lookup.
  const auto whole =
      bench.Decrypt(MakeFolder(root, "most", {selects, EncodeRecords(3), most + "1234567"}));
  EXPECT_EQ(whole.outcome.end, RunOutcome::End::Done) << whole.outcome.reason;
  EXPECT_EQ(whole.operations->DecryptedBox(), std::u16string(kMostDataRecords, u'a') + u"\r\n");
  EXPECT_EQ(whole.operations->Messages().front(), u"解密端总共有：7字符");

  const std::string folder =
      MakeFolder(root, "more", {selects, EncodeRecords(3), most + RawRecord("a", 1)});
  const auto run = bench.Decrypt(folder);
  EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused);
  EXPECT_EQ(run.operations->Messages(),
            (std::vector<std::u16string>{
                u"解密端总共有：7字符",
                u"解密文件" + platform::PathToText(FilePathsOf(folder).data) +
                    u"有800008字节，超出了加密结果可能的大小，该文件已损坏，解密失败"}));
  // The refusal must come before the first record: no text shown and no step of the bar.
  for (const auto& event : run.operations->Events()) {
    EXPECT_NE(event.kind, Kind::ShowText);
    EXPECT_NE(event.kind, Kind::Advance);
  }
}

// A folder in a file's place is refused with a message naming it, before anything is read.
TEST_F(Decryption, RefusesFilesThatAreFolders) {
  testing::TempFolder root;
  // The empty braces leave data unset, so no file is written and a folder can take its place.
  const std::string folder = MakeFolder(root, "folder", {SelectRecord(0, 1), EncodeRecords(3), {}});
  const std::string data = FilePathsOf(folder).data;
  fs::create_directory(data);
  const auto run = bench.Decrypt(folder);
  EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused);
  // A single message: unlike with a missing or oversized Data.dat, the length is not announced
  // first.
  EXPECT_EQ(run.operations->Messages(),
            std::vector<std::u16string>{u"解密文件" + platform::PathToText(data) +
                                        u"不是普通文件，解密失败"});
}

// Damaged folders of every kind give what the plain record-by-record reading gives.
TEST_F(Decryption, GivesTheLiteralResultOnRandomDamagedFolders) {
  std::mt19937 random(99);
  platform::AnsiCodec codec(936);
  // Gives 0 to n - 1; n must be positive.
  const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
  for (int round = 0; round < 60; ++round) {
    // One round in four draws 0 to 20999 slots, mostly a short table. The others have 20983, 20988
    // or 20993, so extra records past the last slot occur as well.
    const int slots = pick(4) == 0 ? pick(21000) : 20983 + pick(3) * 5;
    std::string encode;
    // Drawn from 1000 to 30999 with repeats, so the rule that the lowest slot wins is exercised.
    for (int slot = 0; slot < slots; ++slot) encode += Le32(1000 + pick(30000));
    std::string data;
    for (int record = pick(300); record > 0; --record) {
      switch (pick(3)) {
        case 0:
          data += CodeRecord(1000 + pick(30000));
          break;
        case 1:
          // Zero one time in five, to hit unfilled slots; otherwise -2 to -10, leaving out -1,
          // which would mark a raw record.
          data += CodeRecord(pick(5) == 0 ? 0 : -2 - pick(9));
          break;
        default: {
          const std::string bytes = {char(pick(256)), char(pick(256))};
          // Lengths 0 to 3 over two arbitrary bytes cover empty, single-byte and double-byte
          // records and a length above 2.
          data += RawRecord(bytes, std::uint8_t(pick(4)));
        }
      }
    }
    // At most 7 bytes, so the tail never makes up a whole record.
    data += std::string(std::size_t(pick(8)), '\x7F');
    // The table number stays within 0 to 2 and one record is whole, so no round may be refused for
    // its Select.dat. The length runs from -20 to 379, independent of the number of records.
    const std::string select =
        SelectRecord(pick(3), pick(400) - 20) + std::string(std::size_t(pick(8)), '\0');

    testing::TempFolder root;
    const auto run = bench.Decrypt(MakeFolder(root, "folder", {select, encode, data}));
    const auto literal = reference::LiteralDecrypt(select, encode, data, codec);
    ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << round;
    ASSERT_EQ(run.operations->DecryptedBox(), literal.text + u"\r\n") << round;
  }
}

TEST_F(Decryption, SeveralRunsAtOnceEachGiveTheirOwnText) {
  const std::vector<std::u16string> texts = {u"甲", u"乙乙", u"丙丙丙", u"丁丁丁丁"};
  std::vector<std::string> folders;
  for (const auto& text : texts) folders.push_back(bench.Encrypt(text).outcome.resultFolder);
  // The test keeps its own pointers so that it can read each box after the run has ended.
  std::vector<std::shared_ptr<RecordingOperations>> operations;
  std::vector<std::shared_future<RunOutcome>> runs;
  for (const std::string& folder : folders) {
    operations.push_back(std::make_shared<RecordingOperations>());
    runs.push_back(
        TMyThreadDecode::Create(bench.DecryptionShared(operations.back()), FilePathsOf(folder)));
  }
  // All runs were created before the first get, so they can overlap. Each box is read after its
  // own get, and the texts differ in both length and character, so a mix-up between runs would
  // show.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(runs[i].get().end, RunOutcome::End::Done);
    EXPECT_EQ(operations[i]->DecryptedBox(), texts[i] + u"\r\n");
  }
}

}  // namespace
}  // namespace yanzhou
