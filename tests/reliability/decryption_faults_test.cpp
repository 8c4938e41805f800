// Faults during a decryption run: files that vanish or change between the folder's
// recognition and the worker, while its first box is open, or while Data.dat is read; files
// that are folders; a read that fails after the file opened. No crash, every lock and file
// released, what the user sees as the run's rules say, and a clear error from the command
// line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "fault_support.h"
#include "resultfolder/result_folder.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::ChildOptions;
using testing::ChildResult;
using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::TempFolder;
using testing::Workbench;
using Kind = RecordingOperations::Kind;
using Events = std::vector<RecordingOperations::Event>;
namespace fs = std::filesystem;

// Every unit of this text gives one record and comes back from one: CJK and a letter through
// the table, a digit and a full-width comma raw.
std::u16string OneRecordPerUnitText(std::size_t length) {
  static constexpr std::u16string_view kPattern = u"砚舟a1，";
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) text += kPattern[i % kPattern.size()];
  return text;
}

// The events of a run that stopped before it showed anything, after its first box, or that
// showed a text.
Events NothingShown() {
  return {};
}

Events LengthShown(int length) {
  return {{Kind::Position, {}, 0},
          {Kind::Maximum, {}, length},
          {Kind::Message, u"解密端总共有：" + testing::ToText(std::to_string(length)) + u"字符"}};
}

Events TextShown(int length, const std::u16string& text, bool finished) {
  Events events = LengthShown(length);
  if (!text.empty()) events.push_back({Kind::Advance, {}, static_cast<long long>(text.size())});
  events.push_back({Kind::ShowText, text});
  if (finished) events.push_back({Kind::Message, u"解密成功！"});
  return events;
}

// A run refused for a result file that is no regular file, after `before`.
Events RefusedNotRegular(Events before, const std::string& path) {
  before.push_back(
      {Kind::Message, u"解密文件" + testing::ToText(path) + u"不是普通文件，解密失败"});
  return before;
}

// Puts something that is no regular file where a result file was.
void Replace(const std::string& path, const std::function<void(const std::string&)>& make) {
  fs::remove(path);
  make(path);
}
void MakeFolder(const std::string& path) {
  fs::create_directory(path);
}
void MakeFifo(const std::string& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
}
void LinkToDevZero(const std::string& path) {
  fs::create_symlink("/dev/zero", path);
}
void LinkToDevNull(const std::string& path) {
  fs::create_symlink("/dev/null", path);
}

void Truncate(const std::string& path, std::uintmax_t size) {
  fs::resize_file(path, size);
}

// A real result folder, copied afresh for every case; the descriptors counted once
// everything the runs use lazily has been set up.
class DecryptionFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto encryption = bench.Encrypt(text);
    ASSERT_EQ(encryption.outcome.end, RunOutcome::End::Done) << encryption.outcome.reason;
    original = encryption.outcome.resultFolder;
    ASSERT_EQ(bench.Decrypt(original).operations->DecryptedBox(), text + u"\r\n");
    descriptors = testing::OpenDescriptorCount();
  }

  std::string FreshCopy() {
    const std::string copy = scratch / ("copy" + std::to_string(++copies));
    fs::copy(original, copy, fs::copy_options::recursive);
    return copy;
  }

  DecryptionLocks& Locks() { return *bench.DecryptionShared(nullptr).locks; }

  void ExpectUnharmed(const std::string& name) {
    EXPECT_TRUE(testing::AllFree(Locks())) << name;
    EXPECT_EQ(testing::OpenDescriptorCount(), descriptors) << name;
    EXPECT_EQ(bench.Decrypt(original).operations->DecryptedBox(), text + u"\r\n") << name;
  }

  ScopedCodePage codePage{936};
  Workbench bench;
  TempFolder scratch;
  const std::u16string text = OneRecordPerUnitText(40);
  const int length = 40;
  std::string original;
  int descriptors = 0;
  int copies = 0;
};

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

// Worker operations that strike once, right after the progress bar's `at`-th advance: in the
// middle of reading Data.dat.
class StrikingOperations : public RecordingOperations {
 public:
  StrikingOperations(long long at, std::function<void()> strike)
      : at_(at), strike_(std::move(strike)) {}

  void AdvanceProgress() override {
    RecordingOperations::AdvanceProgress();
    if (++advances_ == at_) strike_();
  }

 private:
  long long at_;
  long long advances_ = 0;
  std::function<void()> strike_;
};

struct WhileReadCase {
  const char* name;
  std::function<void(const std::string& data)> strike;
  // The text may end anywhere from `shortest` to `longest` units of `possible`, as far as the
  // reader had the file's old or new content.
  std::function<std::u16string(const std::u16string& full)> possible;
  std::size_t shortest;
  std::size_t longest;
};

// Data.dat holds 20000 records; the fault strikes after the 100th. Whatever the reader had
// buffered before the change may still come, but never a record that was in neither.
TEST_F(DecryptionFaults, DataDatThatChangesWhileItIsRead) {
  const std::u16string full = OneRecordPerUnitText(20000);
  const auto encryption = bench.Encrypt(full);
  ASSERT_EQ(encryption.outcome.end, RunOutcome::End::Done);
  const std::string source = encryption.outcome.resultFolder;
  // Another Data.dat of as many records, all a raw "x".
  const std::string otherData = scratch / "other-Data.dat";
  std::string xs;
  for (int record = 0; record < 20000; ++record) xs += std::string("\xFF\xFF\xFF\xFF\x01x\0\0", 8);
  testing::WriteFileBytes(otherData, xs);
  const auto same = [](const std::u16string& f) { return f; };
  const std::vector<WhileReadCase> cases = {
      {"it shrinks to 9000 records and a piece", [](auto& d) { Truncate(d, 8 * 9000 + 5); }, same,
       9000, 20000},
      {"it grows by 1000 records",
       [](auto& d) {
         const std::string head = testing::ReadFileBytes(d).substr(0, 8 * 1000);
         std::FILE* file = std::fopen(d.c_str(), "ab");
         std::fwrite(head.data(), 1, head.size(), file);
         std::fclose(file);
       },
       [](const std::u16string& f) { return f + f.substr(0, 1000); }, 20000, 21000},
      {"it is emptied", [](auto& d) { Truncate(d, 0); }, same, 100, 20000},
      {"it is deleted", [](auto& d) { fs::remove(d); }, same, 20000, 20000},
      {"another file is renamed over it",
       [&](auto& d) {
         fs::copy_file(otherData, d + ".new");
         fs::rename(d + ".new", d);
       },
       same, 20000, 20000},
  };
  for (const WhileReadCase& c : cases) {
    const std::string folder = scratch / ("while-read-" + std::to_string(++copies));
    fs::copy(source, folder, fs::copy_options::recursive);
    const ResultFilePaths paths = FilePathsOf(folder);
    auto operations = std::make_shared<StrikingOperations>(100, [&] { c.strike(paths.data); });
    const RunOutcome outcome = testing::AwaitRun(
        TMyThreadDecode::Create(bench.DecryptionShared(operations), paths), c.name);
    ASSERT_EQ(outcome.end, RunOutcome::End::Done) << c.name << ": " << outcome.reason;
    EXPECT_EQ(operations->Messages(),
              (std::vector<std::u16string>{u"解密端总共有：20000字符", u"解密成功！"}))
        << c.name;
    const std::u16string shown = operations->DecryptedBox();
    ASSERT_TRUE(shown.ends_with(u"\r\n")) << c.name;
    const std::u16string got = shown.substr(0, shown.size() - 2);
    const std::u16string possible = c.possible(full);
    EXPECT_GE(got.size(), c.shortest) << c.name;
    EXPECT_LE(got.size(), c.longest) << c.name;
    EXPECT_TRUE(possible.starts_with(got)) << c.name << ": not what the file held";
    const auto events = operations->Events();
    long long advances = 0;
    for (const auto& event : events) advances += event.kind == Kind::Advance ? event.number : 0;
    EXPECT_EQ(advances, static_cast<long long>(got.size())) << c.name;
    ExpectUnharmed(c.name);
  }
}

// ---- the command line, as a real process

struct CliDecryptionFault {
  const char* name;
  std::function<std::string(const std::string& folder)> prepare;  // gives the folder to name
  bool unprivileged;
  std::function<std::string(const std::string& folder)> says;
};

std::string Reason(int error) {
  return std::strerror(error);
}

TEST(CliDecryptionFaults, EachFaultIsToldOnStandardErrorWithStatus1) {
  const TempFolder root;
  const auto& cli = YANZHOU_CLI;
  const ChildResult made = testing::RunChild(cli, {"encrypt", "--quiet"}, {root.Path(), "砚舟1"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string original = made.out.substr(0, made.out.size() - 1);

  const auto file = [](const char* name) {
    return [name](const std::string& folder) { return folder + "/" + name; };
  };
  const auto cannotOpen = [&](const char* name, int error) {
    return [=](const std::string& folder) {
      return "cannot open " + file(name)(folder) + ": " + Reason(error);
    };
  };
  const auto notRegular = [&](const char* name) {
    return [=](const std::string& folder) {
      return "解密文件" + file(name)(folder) + "不是普通文件，解密失败";
    };
  };
  const auto removing = [](const char* name) {
    return [name](const std::string& folder) {
      fs::remove(folder + "/" + name);
      return folder;
    };
  };
  const auto replacing = [](const char* name, std::function<void(const std::string&)> by) {
    return [name, by](const std::string& folder) {
      fs::remove(folder + "/" + name);
      by(folder + "/" + name);
      return folder;
    };
  };
  const auto select = [](std::string_view bytes) {
    return [bytes](const std::string& folder) {
      testing::WriteFileBytes(folder + "/Select.dat", bytes);
      return folder;
    };
  };
  const auto says = [](std::string text) { return [text](const std::string&) { return text; }; };
  std::vector<CliDecryptionFault> faults = {
      {"Select.dat is gone", removing("Select.dat"), false, cannotOpen("Select.dat", ENOENT)},
      {"Encode.dat is gone", removing("Encode.dat"), false, cannotOpen("Encode.dat", ENOENT)},
      {"Data.dat is gone", removing("Data.dat"), false, cannotOpen("Data.dat", ENOENT)},
      {"Data.dat is a folder", replacing("Data.dat", MakeFolder), false, notRegular("Data.dat")},
      {"Select.dat is a FIFO", replacing("Select.dat", MakeFifo), false, notRegular("Select.dat")},
      {"Encode.dat is a link to /dev/zero", replacing("Encode.dat", LinkToDevZero), false,
       notRegular("Encode.dat")},
      {"Data.dat is a link to /dev/zero", replacing("Data.dat", LinkToDevZero), false,
       notRegular("Data.dat")},
      {"Data.dat gives a read error",
       replacing("Data.dat",
                 [](const std::string& path) { fs::create_symlink("/proc/self/mem", path); }),
       false, [&](auto& f) { return "cannot read " + file("Data.dat")(f) + ": " + Reason(EIO); }},
      {"the folder does not exist", [](auto& f) { return f + "-gone"; }, false,
       cannotOpen("Select.dat", ENOENT)},
      {"Select.dat holds no whole record", select(std::string_view("\x01\0\0\0\x03\0\0", 7)), false,
       says("Select.dat中没有完整的记录，无法解密该文件夹")},
      {"Select.dat names a table that does not exist",
       select(std::string_view("\x07\0\0\0\x03\0\0\0", 8)), false,
       says("Select.dat中的码表编号7无效，无法解密该文件夹")},
  };
  if (testing::RunningAsRoot()) {
    faults.push_back({"the folder may not be read",
                      [](const std::string& folder) {
                        fs::permissions(folder, fs::perms::owner_all);
                        return folder;
                      },
                      true, cannotOpen("Select.dat", EACCES)});
    faults.push_back({"Data.dat may not be written, so is not opened",
                      [](auto& f) {
                        const auto everyone = fs::perms::owner_all | fs::perms::group_all |
                                              fs::perms::others_read | fs::perms::others_write;
                        fs::permissions(f + "/Select.dat", everyone);
                        fs::permissions(f + "/Encode.dat", everyone);
                        fs::permissions(f + "/Data.dat", fs::perms::owner_read |
                                                             fs::perms::owner_write |
                                                             fs::perms::others_read);
                        return f;
                      },
                      true, cannotOpen("Data.dat", EACCES)});
  }
  // Larger than any folder the program writes, without taking the disk space: refused unread.
  faults.push_back({"Data.dat is a sparse file of 4 GiB",
                    [](const std::string& folder) {
                      fs::resize_file(folder + "/Data.dat", std::uint64_t{4} << 30);
                      return folder;
                    },
                    false,
                    [&](const std::string& folder) {
                      return "解密文件" + file("Data.dat")(folder) +
                             "有4294967296字节，超出了加密结果可能的大小，该文件已损坏，解密失败";
                    }});
  int copies = 0;
  for (const CliDecryptionFault& fault : faults) {
    const std::string copy = root / ("copy" + std::to_string(++copies));
    fs::copy(original, copy, fs::copy_options::recursive);
    const std::string folder = fault.prepare(copy);
    ChildOptions options{root.Path(), "", fault.unprivileged, 0};
    const ChildResult result = testing::RunChild(cli, {"decrypt", "--quiet", folder}, options);
    ASSERT_FALSE(result.timedOut) << fault.name;
    EXPECT_EQ(result.exitCode, 1) << fault.name << ": " << result.err;
    EXPECT_EQ(result.out, "") << fault.name;
    EXPECT_EQ(result.err, "yanzhou-cli: " + fault.says(folder) + "\n") << fault.name;
  }

  // Without --quiet the first box comes first, then the error.
  const std::string copy = root / "loud";
  fs::copy(original, copy, fs::copy_options::recursive);
  fs::remove(copy + "/Data.dat");
  const ChildResult loud = testing::RunChild(cli, {"decrypt", copy}, {root.Path(), ""});
  EXPECT_EQ(loud.exitCode, 1);
  EXPECT_EQ(loud.err, "解密端总共有：3字符\nyanzhou-cli: cannot open " + copy +
                          "/Data.dat: " + Reason(ENOENT) + "\n");

  // A sparse Select.dat of 16 GiB whose last record is the folder's own: only that record is
  // read, and the folder decrypts.
  const std::string sparse = root / "sparse-select";
  fs::copy(original, sparse, fs::copy_options::recursive);
  const std::string selectRecord = testing::ReadFileBytes(sparse + "/Select.dat");
  fs::resize_file(sparse + "/Select.dat", (std::uint64_t{16} << 30) - 8);
  {
    std::ofstream append(sparse + "/Select.dat", std::ios::binary | std::ios::app);
    append << selectRecord;
  }
  const ChildResult big = testing::RunChild(cli, {"decrypt", "--quiet", sparse}, {root.Path(), ""});
  EXPECT_EQ(big.exitCode, 0) << big.err;
  EXPECT_EQ(big.out, "砚舟1\n");

  // The original folder was never touched.
  const ChildResult back =
      testing::RunChild(cli, {"decrypt", "--quiet", original}, {root.Path(), ""});
  EXPECT_EQ(back.out, "砚舟1\n");
}

}  // namespace
}  // namespace yanzhou
