// A result folder is claimed by creating it, then held open: its files are created new
// through that handle, so a folder swapped for a link or for another folder between its
// creation and its files sends nothing anywhere else, and an earlier result is never
// overwritten.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <map>

#include "platform/claimed_folder.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "resultfolder/result_folder.h"
#include "support/folder_links.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

namespace fs = std::filesystem;
using platform::ClaimedFolder;
using platform::FolderReplacedError;
using platform::IoError;
using testing::ReadFileBytes;
using testing::TempFolder;

// Removes the test hook on every way out of a test.
class ScopedAfterFolderCreated {
 public:
  explicit ScopedAfterFolderCreated(std::function<void(const std::string&)> hook) {
    platform::SetAfterFolderCreatedForTests(std::move(hook));
  }
  ~ScopedAfterFolderCreated() { platform::SetAfterFolderCreatedForTests({}); }
  ScopedAfterFolderCreated(const ScopedAfterFolderCreated&) = delete;
  ScopedAfterFolderCreated& operator=(const ScopedAfterFolderCreated&) = delete;
};

// Every file below a folder and its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[entry.path().string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

void WriteOneFile(const ClaimedFolder& folder, const char* name, std::string_view bytes) {
  platform::RecordFileWriter file(folder, name);
  file.Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  file.Close();
}

TEST(ClaimedFolder, ClaimsANameOnlyOnceAndWritesNewFilesInsideIt) {
  const TempFolder root;
  std::optional<ClaimedFolder> claimed = ClaimedFolder::Claim(root / "a");
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->Path(), root / "a");
  EXPECT_FALSE(ClaimedFolder::Claim(root / "a")) << "a folder of that name";
  testing::WriteFileBytes(root / "file", "x");
  EXPECT_FALSE(ClaimedFolder::Claim(root / "file")) << "a file of that name";
  EXPECT_THROW(ClaimedFolder::Claim(platform::JoinPath(root / "missing", "b")), IoError);

  WriteOneFile(*claimed, "Data.dat", "12345678");
  EXPECT_EQ(ReadFileBytes(platform::JoinPath(root / "a", "Data.dat")), "12345678");
  // A name that is taken inside the folder is never emptied nor written through.
  try {
    WriteOneFile(*claimed, "Data.dat", "other");
    ADD_FAILURE() << "an existing file was written again";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Path(), platform::JoinPath(root / "a", "Data.dat"));
  }
  EXPECT_EQ(ReadFileBytes(platform::JoinPath(root / "a", "Data.dat")), "12345678");
}

// Once claimed and open, the folder may be moved aside and its name given to a link: the
// files still go into the folder that was made, never where the link leads.
TEST(ClaimedFolder, WritesIntoTheFolderItMadeWhateverHappensToItsPath) {
  const TempFolder root;
  fs::create_directory(root / "elsewhere");
  std::optional<ClaimedFolder> claimed = ClaimedFolder::Claim(root / "new");
  ASSERT_TRUE(claimed);
  fs::rename(root / "new", root / "moved");
  if (!testing::MakeFolderLink(root / "elsewhere", root / "new")) {
    GTEST_SKIP() << "this platform makes no folder link here";
  }
  WriteOneFile(*claimed, "Select.dat", "abcdefgh");
  EXPECT_EQ(ReadFileBytes(platform::JoinPath(root / "moved", "Select.dat")), "abcdefgh");
  EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

struct SwapCase {
  const char* name;
  // Puts something in the place of the folder just made at `path`, which stands in `root`.
  std::function<bool(const std::string& root, const std::string& path)> swap;
  bool replaced;  // refused as a swap; otherwise as a folder that cannot be opened
};

std::vector<SwapCase> SwapCases() {
  const auto moveAside = [](const std::string& root, const std::string& path) {
    fs::rename(path, platform::JoinPath(root, "moved-aside"));
  };
  std::vector<SwapCase> cases = {
      {"a link to an earlier result folder",
       [=](const std::string& root, const std::string& path) {
         moveAside(root, path);
         return testing::MakeFolderLink(platform::JoinPath(root, "earlier"), path);
       },
       true},
      {"a folder with files in it",
       [=](const std::string& root, const std::string& path) {
         moveAside(root, path);
         fs::copy(platform::JoinPath(root, "earlier"), path, fs::copy_options::recursive);
         return true;
       },
       true},
      {"a file",
       [=](const std::string& root, const std::string& path) {
         moveAside(root, path);
         testing::WriteFileBytes(path, "planted");
         return true;
       },
       true},
      {"nothing: the folder is gone",
       [=](const std::string& root, const std::string& path) {
         moveAside(root, path);
         return true;
       },
       false},
  };
#ifndef _WIN32
  if (::geteuid() == 0) {
    cases.push_back({"another user's empty folder",
                     [=](const std::string& root, const std::string& path) {
                       moveAside(root, path);
                       fs::create_directory(path);
                       return ::chown(path.c_str(), 65534, 65534) == 0;
                     },
                     true});
  }
#endif
  return cases;
}

// Swapped between its creation and its opening, the folder is refused, and nothing is
// written anywhere: not into an earlier result, not into whatever took its place.
TEST(ClaimedFolder, RefusesAFolderSwappedBeforeItWasOpened) {
  for (const SwapCase& c : SwapCases()) {
    const TempFolder root;
    fs::create_directory(root / "earlier");
    testing::WriteFileBytes(platform::JoinPath(root / "earlier", "Data.dat"), "earlier result");
    bool swapped = false;
    std::map<std::string, std::string> afterSwap;
    const ScopedAfterFolderCreated hook([&](const std::string& path) {
      swapped = c.swap(root.Path(), path);
      afterSwap = Snapshot(root.Path());
    });
    try {
      ClaimedFolder::Claim(root / "new");
      ADD_FAILURE() << c.name << ": claimed";
    } catch (const FolderReplacedError& error) {
      EXPECT_TRUE(c.replaced) << c.name << ": " << error.what();
      EXPECT_EQ(error.Path(), root / "new") << c.name;
    } catch (const IoError& error) {
      EXPECT_FALSE(c.replaced) << c.name << ": " << error.what();
      EXPECT_EQ(error.Path(), root / "new") << c.name;
    }
    if (!swapped) {
      std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made on this platform\n";
      continue;
    }
    EXPECT_EQ(Snapshot(root.Path()), afterSwap) << c.name;
  }
}

// The same swap during a whole encryption: the run fails, saying which folder was replaced,
// the earlier result is as it was, and the next run claims a folder of its own.
TEST(ClaimedFolder, AnEncryptionWhoseFolderIsSwappedWritesNothing) {
  testing::ScopedCodePage codePage(936);
  testing::Workbench bench;
  const auto earlier = bench.Encrypt(u"早先的结果");
  ASSERT_EQ(earlier.outcome.end, RunOutcome::End::Done) << earlier.outcome.reason;
  const std::string earlierFolder = earlier.outcome.resultFolder;
  const auto earlierFiles = Snapshot(earlierFolder);

  bool linked = false;
  std::string swappedFolder;
  {
    const ScopedAfterFolderCreated hook([&](const std::string& path) {
      swappedFolder = path;
      fs::rename(path, path + "-moved");
      linked = testing::MakeFolderLink(earlierFolder, path);
    });
    const auto run = bench.Encrypt(u"不许写到别处");
    if (!linked) GTEST_SKIP() << "this platform makes no folder link here";
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Failed);
    EXPECT_NE(run.outcome.reason.find("cannot write into " + swappedFolder + ": "),
              std::string::npos)
        << run.outcome.reason;
  }
  EXPECT_EQ(Snapshot(earlierFolder), earlierFiles);
  EXPECT_TRUE(fs::is_empty(swappedFolder + "-moved"));

  const auto next = bench.Encrypt(u"下一次");
  ASSERT_EQ(next.outcome.end, RunOutcome::End::Done) << next.outcome.reason;
  EXPECT_EQ(bench.Decrypt(next.outcome.resultFolder).operations->DecryptedBox(), u"下一次\r\n");
}

}  // namespace
}  // namespace yanzhou
