// Faults during an encryption run: a result file that cannot be created, a result folder
// that vanishes while its files are written, a write past a file-size limit, a workspace the
// user may not write to. Every run must end as a failed run with a box saying where, release every
// lock and file, leave earlier results alone, and the command line must say what failed and where.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "fault_support.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::ChildOptions;
using testing::ChildResult;
using testing::ReadFileBytes;
using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::TempFolder;
using testing::Workbench;
namespace fs = std::filesystem;

// Every file of a folder and its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

std::string NextResultFolder(const Workbench& bench) {
  return platform::JoinPath(bench.StrCrypte(),
                            "Result_" + std::to_string(GetDirectoryCount(bench.StrCrypte()) + 1));
}

// A folder whose result is made first and must come through every fault untouched, and the
// count of open descriptors once everything the runs use lazily has been set up.
class EncryptionFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto earlier = bench.Encrypt(u"早先的结果\r\n不许被改动1");
    ASSERT_EQ(earlier.outcome.end, RunOutcome::End::Done) << earlier.outcome.reason;
    earlierFolder = earlier.outcome.resultFolder;
    earlierFiles = Snapshot(earlierFolder);
    ASSERT_EQ(bench.Decrypt(earlierFolder).outcome.end, RunOutcome::End::Done);
    descriptors = testing::OpenDescriptorCount();
  }

  EncryptionLocks& Locks() { return *bench.EncryptionShared(nullptr).locks; }

  // What a run that failed in its files shows: the code numbers' box and the scan's, then one
  // that says which file or folder could not be written and why, no final box; the source box
  // editable again, the bar at 0 with the scan's maximum.
  static void ExpectFailedWithABox(const RunOutcome& outcome, const RecordingOperations& operations,
                                   int length, const std::string& path, const std::string& name) {
    EXPECT_EQ(outcome.end, RunOutcome::End::Failed) << name;
    const auto messages = operations.Messages();
    ASSERT_EQ(messages.size(), 3u) << name;
    EXPECT_TRUE(messages[2].starts_with(u"加密结果保存失败\n" + testing::ToText(path) + u"："))
        << name;
    EXPECT_FALSE(operations.SourceReadOnly()) << name;
    EXPECT_EQ(operations.ProgressMaximum(), length) << name;
    EXPECT_EQ(operations.ProgressPosition(), 0) << name;
  }

  // Nothing held, nothing leaked, the earlier result as it was, and the next run succeeds.
  void ExpectUnharmed(const std::string& name) {
    EXPECT_TRUE(testing::AllFree(Locks())) << name;
    EXPECT_EQ(testing::OpenDescriptorCount(), descriptors) << name;
    EXPECT_EQ(Snapshot(earlierFolder), earlierFiles) << name;
    const auto next = bench.Encrypt(u"下一次" + testing::ToText(name));
    ASSERT_EQ(next.outcome.end, RunOutcome::End::Done) << name << ": " << next.outcome.reason;
    EXPECT_EQ(bench.Decrypt(next.outcome.resultFolder).operations->DecryptedBox(),
              u"下一次" + testing::ToText(name) + u"\r\n")
        << name;
  }

  ScopedCodePage codePage{936};
  Workbench bench;
  std::string earlierFolder;
  std::map<std::string, std::string> earlierFiles;
  int descriptors = 0;
};

struct MidRunFault {
  const char* name;
  const char* failingFile;  // the path in the run's reason
  std::function<void(const std::string& resultFolder)> strike;
  bool dataStays;  // Data.dat, written before the fault, stays whole
};

// The run is held at EncryptEncodeLock, after it has claimed its folder and written
// Data.dat; the fault strikes there, and the run goes on into it.
TEST_F(EncryptionFaults, AResultFileThatCannotBeCreatedEndsTheRunWithABox) {
  const std::vector<MidRunFault> faults = {
      {"Encode.dat cannot be created: a folder stands in its place", "Encode.dat",
       [](const std::string& folder) { fs::create_directory(folder + "/Encode.dat"); }, true},
      {"Select.dat cannot be created: a folder stands in its place", "Select.dat",
       [](const std::string& folder) { fs::create_directory(folder + "/Select.dat"); }, true},
      {"Select.dat cannot be created: a link into a folder that does not exist", "Select.dat",
       [](const std::string& folder) {
         fs::create_symlink("/nonexistent-yanzhou-folder/Select.dat", folder + "/Select.dat");
       },
       true},
      {"the result folder is deleted while Data.dat is open", "Encode.dat",
       [](const std::string& folder) { fs::remove_all(folder); }, false},
  };
  const std::u16string text(300, u'密');
  for (const MidRunFault& fault : faults) {
    const std::string folder = NextResultFolder(bench);
    auto operations = std::make_shared<RecordingOperations>(text);
    std::shared_future<RunOutcome> run;
    {
      const std::lock_guard hold(Locks().EncryptEncodeLock);
      run = TMyThread::Create(bench.EncryptionShared(operations));
      testing::WaitUntil([&] { return fs::exists(folder + "/Data.dat"); }, "the result folder");
      fault.strike(folder);
    }
    const RunOutcome outcome = testing::AwaitRun(run, fault.name);
    ExpectFailedWithABox(outcome, *operations, 300, folder + "/" + fault.failingFile, fault.name);
    EXPECT_NE(outcome.reason.find(folder + "/" + fault.failingFile), std::string::npos)
        << fault.name << ": " << outcome.reason;
    if (fault.dataStays) {
      EXPECT_EQ(fs::file_size(folder + "/Data.dat"), 8u * 300) << fault.name;
    }
    ExpectUnharmed(fault.name);
  }
}

// A file-size limit that cuts Data.dat in the middle of a record: the write fails, the run
// ends with a box, and the cut file stays as it is.
TEST_F(EncryptionFaults, AWriteCutInTheMiddleOfARecordEndsTheRunWithABox) {
  const std::string folder = NextResultFolder(bench);
  auto operations = std::make_shared<RecordingOperations>(std::u16string(500, u'a'));
  RunOutcome outcome;
  {
    const testing::ScopedFileSizeLimit limit(8 * 100 + 5);
    outcome = testing::AwaitRun(TMyThread::Create(bench.EncryptionShared(operations)),
                                "the cut encryption");
  }
  ExpectFailedWithABox(outcome, *operations, 500, folder + "/Data.dat", "cut Data.dat");
  EXPECT_NE(outcome.reason.find(folder + "/Data.dat"), std::string::npos) << outcome.reason;
  EXPECT_EQ(fs::file_size(folder + "/Data.dat"), 8u * 100 + 5);
  EXPECT_FALSE(fs::exists(folder + "/Encode.dat"));
  ExpectUnharmed("cut Data.dat");
}

struct OthersCase {
  const char* name;
  // Opens part of the workspace to others; gives the folder the warning names, or "".
  std::function<std::string(const Workbench&)> open;
  std::u16string warning;  // its text around the folder: before, after
  std::u16string after;
};

// Whoever else can change the workspace could swap a result folder or read it: the user is
// warned, before anything is written, and the run goes on.
TEST(EncryptionWarnings, OthersWhoCanChangeTheWorkspaceAreToldOfBeforeTheFirstWrite) {
  const std::u16string writable = u"警告：任何用户都可以改写加密结果文件夹";
  const std::u16string owned = u"警告：加密结果文件夹";
  const std::u16string risk = u"他人可以替换或读取加密结果";
  const auto mode = [](bool strCrypte, fs::perms perms) {
    return [=](const Workbench& bench) {
      const std::string folder = strCrypte ? bench.StrCrypte() : bench.Workspace()->TempDir;
      fs::permissions(folder, perms);
      return folder;
    };
  };
  std::vector<OthersCase> cases = {
      {"StrCrypte is writable by everybody", mode(true, fs::perms::all), writable, u"，" + risk},
      {"CrypteResult is writable by everybody", mode(false, fs::perms::all), writable,
       u"，" + risk},
      {"StrCrypte is writable by everybody but has the sticky bit",
       [&](const Workbench& bench) {
         mode(true, fs::perms::all | fs::perms::sticky_bit)(bench);
         return std::string();
       },
       u"", u""},
      {"the workspace is this user's own", [](const Workbench&) { return std::string(); }, u"",
       u""},
  };
  if (testing::RunningAsRoot()) {
    cases.push_back({"CrypteResult belongs to another user",
                     [](const Workbench& bench) {
                       const std::string folder = bench.Workspace()->TempDir;
                       EXPECT_EQ(::chown(folder.c_str(), testing::kNobody, testing::kNobody), 0);
                       return folder;
                     },
                     owned, u"属于其他用户，" + risk});
  }
  for (const OthersCase& c : cases) {
    ScopedCodePage codePage(936);
    Workbench bench;
    const std::string named = c.open(bench);
    const auto run = bench.Encrypt(u"照常加密");
    ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << c.name << ": " << run.outcome.reason;
    std::vector<std::u16string> messages = run.operations->Messages();
    ASSERT_EQ(messages.size(), named.empty() ? 3u : 4u) << c.name;
    if (!named.empty()) {
      EXPECT_EQ(messages[2], c.warning + testing::ToText(named) + c.after) << c.name;
    }
    EXPECT_TRUE(messages.back().starts_with(u"加密完成")) << c.name;
    EXPECT_EQ(bench.Decrypt(run.outcome.resultFolder).operations->DecryptedBox(), u"照常加密\r\n")
        << c.name;
  }
}

// ---- the command line, as a real process

struct CliEncryptionFault {
  const char* name;
  ChildOptions options;
  std::string says;  // what standard error holds after "yanzhou-cli: "
};

TEST(CliEncryptionFaults, EachFaultIsToldOnStandardErrorWithStatus1) {
  const TempFolder root;
  const std::string workspace = root / "CrypteResult";
  const std::string strCrypte = workspace + "/StrCrypte";
  const std::string text(200, 'x');
  const auto& cli = YANZHOU_CLI;

  // An earlier result in the same workspace, made normally.
  const ChildResult earlier = testing::RunChild(cli, {"encrypt", "--quiet"}, {root.Path(), "早先"});
  ASSERT_EQ(earlier.exitCode, 0) << earlier.err;
  const std::string earlierFolder = earlier.out.substr(0, earlier.out.size() - 1);
  const auto earlierFiles = Snapshot(earlierFolder);

  std::vector<CliEncryptionFault> faults = {
      {"Data.dat is cut by a file-size limit",
       {root.Path(), text, false, 1000},
       "cannot write to " + strCrypte + "/Result_2/Data.dat: " + std::strerror(EFBIG)},
      {"Encode.dat is cut by a file-size limit",
       {root.Path(), text, false, 20000},
       "cannot write to " + strCrypte + "/Result_3/Encode.dat: " + std::strerror(EFBIG)},
  };
  const TempFolder fresh;
  if (testing::RunningAsRoot()) {
    faults.push_back({"the current folder is read-only: no workspace",
                      {fresh.Path(), text, true, 0},
                      "加密临时文件夹创建失败\nyanzhou-cli: cannot create the folder " +
                          fresh.Path() + "/CrypteResult: " + std::strerror(EACCES)});
    faults.push_back(
        {"the workspace is read-only: no result folder",
         {root.Path(), text, true, 0},
         "cannot create the folder " + strCrypte + "/Result_4: " + std::strerror(EACCES)});
  }
  for (const CliEncryptionFault& fault : faults) {
    const ChildResult result = testing::RunChild(cli, {"encrypt", "--quiet"}, fault.options);
    ASSERT_FALSE(result.timedOut) << fault.name;
    EXPECT_EQ(result.exitCode, 1) << fault.name << ": " << result.err;
    EXPECT_EQ(result.out, "") << fault.name;
    EXPECT_EQ(result.err, "yanzhou-cli: " + fault.says + "\n") << fault.name;
  }
  if (testing::RunningAsRoot()) {
    EXPECT_TRUE(fs::is_empty(fresh.Path())) << "a read-only folder got a workspace";
  }

  // The earlier result is as it was, and the next process encrypts normally.
  EXPECT_EQ(Snapshot(earlierFolder), earlierFiles);
  const ChildResult next = testing::RunChild(cli, {"encrypt", "--quiet"}, {root.Path(), "下一次"});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  const ChildResult back = testing::RunChild(
      cli, {"decrypt", "--quiet", next.out.substr(0, next.out.size() - 1)}, {root.Path(), ""});
  EXPECT_EQ(back.out, "下一次\n");
}

}  // namespace
}  // namespace yanzhou
