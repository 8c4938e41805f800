// Faults while Data.dat is read, in the worker and from the command line: a file that
// changes under the reader, and every fault told on standard error with status 1.

#include "decryption_faults_support.h"

namespace yanzhou::decryption_faults {
namespace {

// Worker operations that strike once, right after the progress bar's `at`-th advance: in the
// middle of reading Data.dat.
class StrikingOperations : public RecordingOperations {
 public:
  StrikingOperations(long long at, std::function<void()> strike)
      : at_(at), strike_(std::move(strike)) {}

  void AdvanceProgress() override {
    RecordingOperations::AdvanceProgress();
    // The advance is recorded before the strike, so the change falls after that event. Counting up
    // first makes the first call number 1, and testing for equality rather than "at least" keeps
    // the strike to a single call: with `at_` 100, calls 101 and later only record.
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
  // Equal bounds mean that the change must not show at all: the deleted and the renamed-over file
  // must still give exactly 20000 units.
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
  // The length 8 is given because the literal contains NUL bytes; without it the string would end
  // after six bytes and the records would no longer line up.
  for (int record = 0; record < 20000; ++record) xs += std::string("\xFF\xFF\xFF\xFF\x01x\0\0", 8);
  testing::WriteFileBytes(otherData, xs);
  const auto same = [](const std::u16string& f) { return f; };
  // Truncating to 8 * 9000 + 5 = 72005 bytes leaves 9000 whole records and five bytes that must
  // give no unit. An emptied file still owes the 100 units already advanced over. Deleting or
  // renaming over the file only changes the directory entry, so a reader that holds the old file
  // open keeps all its records.
  const std::vector<WhileReadCase> cases = {
      {"it shrinks to 9000 records and a piece", [](auto& d) { Truncate(d, 8 * 9000 + 5); }, same,
       9000, 20000},
      {"it grows by 1000 records",
       [](auto& d) {
         // The first 8000 bytes are 1000 whole records, so the text that may follow the original
         // is its own first 1000 units.
         const std::string head = testing::ReadFileBytes(d).substr(0, 8 * 1000);
         std::FILE* file = std::fopen(d.c_str(), "ab");
         std::fwrite(head.data(), 1, head.size(), file);
         // Closing flushes the appended records, so they are in the file before the strike returns
         // and the run goes on.
         std::fclose(file);
       },
       [](const std::u16string& f) { return f + f.substr(0, 1000); }, 20000, 21000},
      {"it is emptied", [](auto& d) { Truncate(d, 0); }, same, 100, 20000},
      {"it is deleted", [](auto& d) { fs::remove(d); }, same, 20000, 20000},
      {"another file is renamed over it",
       [&](auto& d) {
         // The copy is made beside Data.dat and then renamed, which puts a different file under
         // the name. Writing into Data.dat itself would change the very file the reader has open,
         // which is another fault.
         fs::copy_file(otherData, d + ".new");
         fs::rename(d + ".new", d);
       },
       same, 20000, 20000},
  };
  for (const WhileReadCase& c : cases) {
    const std::string folder = scratch / ("while-read-" + std::to_string(++copies));
    // `FreshCopy` would not do here: it copies the fixture's folder of 40 records, not this one of
    // 20000.
    fs::copy(source, folder, fs::copy_options::recursive);
    const ResultFilePaths paths = FilePathsOf(folder);
    // The strike runs inside `AdvanceProgress`, which returns only once the file has been changed.
    // It borrows `c` and `paths` by reference, so the run has to end within this loop iteration.
    auto operations = std::make_shared<StrikingOperations>(100, [&] { c.strike(paths.data); });
    const RunOutcome outcome = testing::AwaitRun(
        TMyThreadDecode::Create(bench.DecryptionShared(operations), paths), c.name);
    ASSERT_EQ(outcome.end, RunOutcome::End::Done) << c.name << ": " << outcome.reason;
    // The first box says 20000 even where fewer units come out, because it is shown before
    // Data.dat is opened.
    EXPECT_EQ(operations->Messages(),
              (std::vector<std::u16string>{u"解密端总共有：20000字符", u"解密成功！"}))
        << c.name;
    const std::u16string shown = operations->DecryptedBox();
    // This has to hold before the line end is cut off: `size() - 2` would wrap round for a text
    // shorter than two units.
    ASSERT_TRUE(shown.ends_with(u"\r\n")) << c.name;
    const std::u16string got = shown.substr(0, shown.size() - 2);
    const std::u16string possible = c.possible(full);
    EXPECT_GE(got.size(), c.shortest) << c.name;
    EXPECT_LE(got.size(), c.longest) << c.name;
    // A prefix of any length passes here, even an empty one, so the two bounds above are needed as
    // well. A record taken from the renamed file would show as an "x" and fail.
    EXPECT_TRUE(possible.starts_with(got)) << c.name << ": not what the file held";
    const auto events = operations->Events();
    long long advances = 0;
    // The numbers are added up rather than the events counted, since one Advance event can stand
    // for many units, as `TextShown` expects.
    for (const auto& event : events) advances += event.kind == Kind::Advance ? event.number : 0;
    EXPECT_EQ(advances, static_cast<long long>(got.size())) << c.name;
    ExpectUnharmed(c.name);
  }
}

// ---- the command line, as a real process

struct CliDecryptionFault {
  const char* name;
  // The folder returned may differ from the one given, as in the "-gone" case; `says` receives the
  // returned one.
  std::function<std::string(const std::string& folder)> prepare;  // gives the folder to name
  // Set where the fault lies in permission bits, which do not hold root back.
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
  // The output is the result folder's path and a newline, which is dropped here.
  const std::string original = made.out.substr(0, made.out.size() - 1);

  const auto file = [](const char* name) {
    return [name](const std::string& folder) { return folder + "/" + name; };
  };
  // The message is built only when called, because each case's folder is not known until the loop
  // copies it. The inner lambda captures by value since it outlives this call.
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
  // The view is kept, not the bytes, so callers must pass something that lives on, such as a
  // literal. They also give the length, because the records contain NUL bytes: 7 is one byte short
  // of a record, 8 is exactly one.
  const auto select = [](std::string_view bytes) {
    return [bytes](const std::string& folder) {
      testing::WriteFileBytes(folder + "/Select.dat", bytes);
      return folder;
    };
  };
  const auto says = [](std::string text) { return [text](const std::string&) { return text; }; };
  // Select.dat is the first file opened, so a missing folder is reported under its name. The link
  // to /proc/self/mem resolves in the process that opens it, so the child meets its own memory,
  // which opens but fails to read at offset 0.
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
                        // Only the owner keeps access, so the unprivileged child cannot even enter
                        // the folder and fails at the first file it opens.
                        fs::permissions(folder, fs::perms::owner_all);
                        return folder;
                      },
                      true, cannotOpen("Select.dat", EACCES)});
    faults.push_back({"Data.dat may not be written, so is not opened",
                      [](auto& f) {
                        const auto everyone = fs::perms::owner_all | fs::perms::group_all |
                                              fs::perms::others_read | fs::perms::others_write;
                        // Select.dat and Encode.dat are opened up to others so that the run gets
                        // past them and Data.dat is the one that fails.
                        fs::permissions(f + "/Select.dat", everyone);
                        fs::permissions(f + "/Encode.dat", everyone);
                        // Others may read Data.dat but not write it; the expected EACCES therefore
                        // pins that it is opened for writing too.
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
                      // 4 << 30 is 4294967296, the number in the message. The 64-bit type is
                      // needed because the shift would overflow an int.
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
    // Guards the FIFO and /dev/zero cases above all, where a child that began to read could wait
    // or run without end.
    ASSERT_FALSE(result.timedOut) << fault.name;
    EXPECT_EQ(result.exitCode, 1) << fault.name << ": " << result.err;
    EXPECT_EQ(result.out, "") << fault.name;
    // The whole of standard error is compared, so a box that slipped through despite --quiet would
    // fail the case too.
    EXPECT_EQ(result.err, "yanzhou-cli: " + fault.says(folder) + "\n") << fault.name;
  }

  // Without --quiet the first box comes first, then the error.
  const std::string copy = root / "loud";
  fs::copy(original, copy, fs::copy_options::recursive);
  fs::remove(copy + "/Data.dat");
  const ChildResult loud = testing::RunChild(cli, {"decrypt", copy}, {root.Path(), ""});
  EXPECT_EQ(loud.exitCode, 1);
  // The box's line carries no "yanzhou-cli: " prefix, unlike the error's; its 3 is the number of
  // characters in "砚舟1".
  EXPECT_EQ(loud.err, "解密端总共有：3字符\nyanzhou-cli: cannot open " + copy +
                          "/Data.dat: " + Reason(ENOENT) + "\n");

  // A sparse Select.dat of 16 GiB whose last record is the folder's own: only that record is
  // read, and the folder decrypts.
  const std::string sparse = root / "sparse-select";
  fs::copy(original, sparse, fs::copy_options::recursive);
  const std::string selectRecord = testing::ReadFileBytes(sparse + "/Select.dat");
  // Stopping 8 bytes short lets the appended record end the file at exactly 16 GiB, still on an
  // 8-byte boundary.
  fs::resize_file(sparse + "/Select.dat", (std::uint64_t{16} << 30) - 8);
  {
    // The inner block closes the stream, so the record is written out before the child opens the
    // file.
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
}  // namespace yanzhou::decryption_faults
