// Runs in a process that is not root (see unprivileged_main.cpp): a workspace, a result
// folder or a file that the user may not write or read. An encryption ends with a box as a
// failed run; a decryption shows what the run's rules say; every lock and file is released.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "fault_support.h"
#include "platform/paths.h"
#include "resultfolder/result_folder.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::ScopedPermissions;
using testing::TempFolder;
using testing::Workbench;
using Kind = RecordingOperations::Kind;
namespace fs = std::filesystem;

// The bytes of a result's three files.
std::string FilesOf(const std::string& folder) {
  const ResultFilePaths paths = FilePathsOf(folder);
  return testing::ReadFileBytes(paths.select) + testing::ReadFileBytes(paths.encode) +
         testing::ReadFileBytes(paths.data);
}

class Unprivileged : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(testing::RunningAsRoot());
    if (!testing::PermissionsAreEnforced(scratch.Path())) {
      GTEST_SKIP() << "this user may read and write whatever the permissions say";
    }
    const auto earlier = bench.Encrypt(u"早先的结果1");
    ASSERT_EQ(earlier.outcome.end, RunOutcome::End::Done) << earlier.outcome.reason;
    earlierFolder = earlier.outcome.resultFolder;
    earlierFiles = FilesOf(earlierFolder);
    descriptors = testing::OpenDescriptorCount();
  }

  void ExpectReleased(const std::string& name) {
    EXPECT_TRUE(testing::AllFree(*bench.EncryptionShared(nullptr).locks)) << name;
    EXPECT_TRUE(testing::AllFree(*bench.DecryptionShared(nullptr).locks)) << name;
    EXPECT_EQ(testing::OpenDescriptorCount(), descriptors) << name;
  }

  ScopedCodePage codePage{936};
  TempFolder scratch;
  Workbench bench;
  std::string earlierFolder;
  std::string earlierFiles;
  int descriptors = 0;
};

struct ClosedWorkspaceCase {
  const char* name;
  // Closes part of the workspace for as long as the returned guard lives.
  std::function<std::optional<ScopedPermissions>(Workbench&)> close;
  mode_t umask;
  const char* says;  // the start of the run's reason
};

TEST_F(Unprivileged, AnEncryptionIntoAWorkspaceItMayNotWriteFailsWithABox) {
  const auto strCrypteMode = [](mode_t mode) {
    return [mode](Workbench& b) {
      return std::optional<ScopedPermissions>(std::in_place, b.StrCrypte(), mode);
    };
  };
  const std::vector<ClosedWorkspaceCase> cases = {
      {"StrCrypte is read-only: no result folder", strCrypteMode(0555), 022,
       "cannot create the folder"},
      {"StrCrypte may not be listed: no number for the folder", strCrypteMode(0300), 022,
       "cannot list"},
      {"CrypteResult is read-only and StrCrypte is gone",
       [](Workbench& b) {
         fs::rename(b.StrCrypte(), b.Folder() / "StrCrypte.away");
         return std::optional<ScopedPermissions>(std::in_place, b.Workspace()->TempDir, 0555);
       },
       022, "cannot create the folder"},
      {"the result folder comes out read-only: no Data.dat",
       [](Workbench&) { return std::optional<ScopedPermissions>(); }, 0277, "cannot create"},
  };
  for (const ClosedWorkspaceCase& c : cases) {
    const auto folders = GetDirectoryCount(bench.StrCrypte());
    Workbench::Encryption run;
    {
      const auto closed = c.close(bench);
      const testing::ScopedUmask mask(c.umask);
      run = bench.Encrypt(std::u16string(100, u'舟'));
    }
    if (!fs::exists(bench.StrCrypte()))
      fs::rename(bench.Folder() / "StrCrypte.away", bench.StrCrypte());
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Failed) << c.name;
    EXPECT_TRUE(run.outcome.reason.starts_with(c.says)) << c.name << ": " << run.outcome.reason;
    // The code numbers' box, the scan's, and what could not be saved.
    const auto messages = run.operations->Messages();
    ASSERT_EQ(messages.size(), 3u) << c.name;
    EXPECT_TRUE(messages[2].starts_with(u"加密结果保存失败\n")) << c.name;
    EXPECT_FALSE(run.operations->SourceReadOnly()) << c.name;
    ExpectReleased(c.name);
    EXPECT_EQ(FilesOf(earlierFolder), earlierFiles) << c.name;

    // Opened up again, the same program encrypts at once into the next number.
    for (const auto& entry : fs::directory_iterator(bench.StrCrypte())) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    const auto next = bench.Encrypt(u"再来");
    ASSERT_EQ(next.outcome.end, RunOutcome::End::Done) << c.name << ": " << next.outcome.reason;
    EXPECT_GT(GetDirectoryCount(bench.StrCrypte()), folders) << c.name;
    EXPECT_EQ(bench.Decrypt(next.outcome.resultFolder).operations->DecryptedBox(), u"再来\r\n");
  }
}

enum class Shows { Nothing, LengthOnly, Everything };

struct ClosedFolderCase {
  const char* name;
  const char* path;  // inside the result folder; "" for the folder itself
  mode_t mode;
  Shows shows;
};

// A file is opened for reading and writing, so one that may not be written counts as
// unreadable, as a missing one does. A folder that may be searched but not listed does not
// keep its files from being read.
TEST_F(Unprivileged, ADecryptionOfAFolderItMayNotReadStopsWhereTheRulesSay) {
  const std::vector<ClosedFolderCase> cases = {
      {"the folder may not be entered", "", 0000, Shows::Nothing},
      {"the folder may only be listed", "", 0444, Shows::Nothing},
      {"the folder may be entered but not listed", "", 0100, Shows::Everything},
      {"the folder is read-only", "", 0500, Shows::Everything},
      {"Select.dat may not be read", "Select.dat", 0200, Shows::Nothing},
      {"Select.dat is read-only", "Select.dat", 0400, Shows::Nothing},
      {"Encode.dat is read-only", "Encode.dat", 0444, Shows::Nothing},
      {"Data.dat is read-only", "Data.dat", 0444, Shows::LengthOnly},
      {"Data.dat may only be written", "Data.dat", 0200, Shows::LengthOnly},
  };
  for (const ClosedFolderCase& c : cases) {
    const std::string path =
        std::string(c.path).empty() ? earlierFolder : platform::JoinPath(earlierFolder, c.path);
    Workbench::Decryption run;
    {
      const ScopedPermissions closed(path, c.mode);
      run = bench.Decrypt(earlierFolder);
    }
    const auto events = run.operations->Events();
    const auto shown = std::count_if(events.begin(), events.end(),
                                     [](auto& e) { return e.kind == Kind::ShowText; });
    switch (c.shows) {
      case Shows::Nothing:
        EXPECT_EQ(run.outcome.end, RunOutcome::End::Failed) << c.name;
        EXPECT_TRUE(events.empty()) << c.name;
        break;
      case Shows::LengthOnly:
        EXPECT_EQ(run.outcome.end, RunOutcome::End::Failed) << c.name;
        EXPECT_EQ(run.operations->Messages(), std::vector<std::u16string>{u"解密端总共有：6字符"})
            << c.name;
        EXPECT_EQ(shown, 0) << c.name;
        break;
      case Shows::Everything:
        EXPECT_EQ(run.outcome.end, RunOutcome::End::Done) << c.name << ": " << run.outcome.reason;
        EXPECT_EQ(run.operations->DecryptedBox(), u"早先的结果1\r\n") << c.name;
        break;
    }
    if (c.shows != Shows::Everything) {
      EXPECT_NE(run.outcome.reason.find(c.path), std::string::npos)
          << c.name << ": " << run.outcome.reason;
    }
    ExpectReleased(c.name);
  }
}

}  // namespace
}  // namespace yanzhou
