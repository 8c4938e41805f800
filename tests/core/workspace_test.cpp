/*
 * Runs CreateTempDir against real temporary folders and checks the status text, the returned paths
 * and what is then on disk. The cases go from a complete or partial folder tree to names taken by
 * plain files, a parent closed to writing and a path with a trailing separator. On success the
 * outcome holds a workspace; on failure it holds none and the status carries the error text.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "platform/paths.h"
#include "platform/text.h"
#include "support/temp_folder.h"
#include "workspace/workspace.h"

namespace yanzhou {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The parent comes first because create_directory makes one level at a time. The table below also
// picks entries by index, so the order matters twice.
const std::vector<std::string> kFolders = {"CrypteResult", "CrypteResult/StrCrypte",
                                           "CrypteResult/FileCrypte",
                                           "CrypteResult/DirectoryCrypte"};

struct WorkspaceCase {
  const char* name;
  std::vector<std::string> present;
  // Just the opening of the expected status; the test appends the path of the root folder.
  std::u16string_view status;
};

TEST(CreateTempDir, FindsOrMakesTheFourFolders) {
  const std::vector<WorkspaceCase> cases = {
      {"all four exist", kFolders, kWorkspaceFoundText},
      {"nothing exists", {}, kWorkspaceCreatedText},
      {"only CrypteResult exists", {"CrypteResult"}, kWorkspaceCreatedText},
      {"one sub-folder is missing", {kFolders[0], kFolders[1], kFolders[3]}, kWorkspaceCreatedText},
  };
  for (const WorkspaceCase& c : cases) {
    // A new folder for each case, so nothing made for one case is found by the next.
    TempFolder folder;
    for (const std::string& name : c.present) fs::create_directory(folder / name);
    const TempDirOutcome outcome = CreateTempDir(folder.Path());
    const std::string root = folder / "CrypteResult";
    EXPECT_EQ(outcome.status, std::u16string(c.status) + platform::PathToText(root)) << c.name;
    // Must stop the test on failure, because the lines below dereference the workspace.
    ASSERT_TRUE(outcome.workspace) << c.name;
    EXPECT_TRUE(outcome.workspace->Sucess);
    EXPECT_EQ(outcome.workspace->TempDir, root);
    EXPECT_EQ(outcome.workspace->StrDir, platform::JoinPath(root, "StrCrypte"));
    EXPECT_EQ(outcome.workspace->FileDir, platform::JoinPath(root, "FileCrypte"));
    EXPECT_EQ(outcome.workspace->DirectoryDir, platform::JoinPath(root, "DirectoryCrypte"));
    for (const std::string& name : kFolders) EXPECT_TRUE(fs::is_directory(folder / name)) << c.name;
  }
}

TEST(CreateTempDir, FailsWhenAFolderCannotBeMade) {
  TempFolder folder;
  // A plain file already holds the name, so the folder cannot be made whatever rights the test
  // runs with.
  testing::WriteFileBytes(folder / "CrypteResult", "");
  const TempDirOutcome outcome = CreateTempDir(folder.Path());
  EXPECT_EQ(outcome.status, u"加密文件夹创建失败,请检查程序是否为管理员权限");
  EXPECT_FALSE(outcome.workspace);

  TempFolder partly;
  fs::create_directory(partly / "CrypteResult");
  // Blocks a sub-folder instead of the root: the call still yields no workspace, and the StrCrypte
  // folder it had already made is left in place.
  testing::WriteFileBytes(partly / "CrypteResult/FileCrypte", "");
  EXPECT_FALSE(CreateTempDir(partly.Path()).workspace);
  EXPECT_TRUE(fs::is_directory(partly / "CrypteResult/StrCrypte"));  // made before the failure
}

// Root writes anywhere, so the check runs in a child that has given up root.
TEST(CreateTempDir, FailsInAReadOnlyFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder is closed to writing by its access list, not its mode bits";
#else
  TempFolder folder;
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since a process that has given up root may no longer change it. Exit
    // code 3 tells a failed drop from a failed check, which gives 1.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const TempDirOutcome outcome = CreateTempDir(folder.Path());
    // A test assertion made in the child would not reach the parent's results, so the verdict
    // travels as an exit code. _exit also skips destructors and exit handlers, which belong to the
    // parent.
    const bool failedAsItShould =
        !outcome.workspace && outcome.status == u"加密文件夹创建失败,请检查程序是否为管理员权限";
    ::_exit(failedAsItShould ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // False if a signal ended the child, in which case the exit code below means nothing.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(folder / "CrypteResult"));
#endif
}

TEST(CreateTempDir, JoinsPathsWithoutNormalising) {
  TempFolder folder;
  // The separator already there is kept and another is added: "/t/" gives "/t//CrypteResult".
  const TempDirOutcome outcome = CreateTempDir(folder.Path() + platform::kPathSeparator);
  ASSERT_TRUE(outcome.workspace);
  EXPECT_EQ(outcome.workspace->TempDir,
            folder.Path() + platform::kPathSeparator + platform::kPathSeparator + "CrypteResult");
}

}  // namespace
}  // namespace yanzhou
