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
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
      files[entry.path().lexically_normal().string()] = ReadFileBytes(entry.path().string());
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

// Says that a swap could not be made here and why, in the test's output.
void NoteSkipped(const char* what, const std::string& why) {
  std::cout << "[ SKIPPED  ] " << what << ": " << why << "\n";
}

// A file below a folder, as Snapshot names it.
std::string SnapshotKey(const std::string& folder, const char* name) {
  return fs::path(platform::JoinPath(folder, name)).lexically_normal().string();
}

struct LaterSwap {
  const char* name;
  // Tries, once the folder `claimed` in `root` was claimed, to move it or the folder above
  // it aside, or to remove it, and to put something in its place. Returns where the claimed
  // folder is afterwards (where it was when the system refused to move it, nothing when it is
  // gone), or sets `whyNot` when this platform cannot make the swap.
  std::function<std::optional<std::string>(const std::string& root, const std::string& claimed,
                                           std::string& whyNot)>
      swap;
  bool touchesTheClaimedFolder;  // rather than the folder above it
};

// Whether the system let `what` be done to `path`; it may refuse while `path` is held.
bool Allowed(const char* what, const std::string& path, const std::error_code& refused) {
  if (refused) {
    std::cout << "[   NOTE   ] cannot " << what << " " << path << ": " << refused.message() << "\n";
  }
  return !refused;
}

bool Renamed(const std::string& from, const std::string& to) {
  std::error_code refused;
  fs::rename(from, to, refused);
  return Allowed("rename", from, refused);
}

std::vector<LaterSwap> LaterSwaps() {
  return {
      {"the folder moved aside, a link to another folder in its place",
       [](const std::string& root, const std::string& claimed, std::string& whyNot) {
         const std::string moved = platform::JoinPath(platform::JoinPath(root, "above"), "moved");
         if (!Renamed(claimed, moved)) return std::optional<std::string>(claimed);
         testing::MakeFolderLink(platform::JoinPath(root, "elsewhere"), claimed, whyNot);
         return std::optional<std::string>(moved);
       },
       true},
      {"the folder removed, another made in its place",
       [](const std::string&, const std::string& claimed, std::string&) {
         std::error_code refused;
         fs::remove(claimed, refused);
         if (!Allowed("remove", claimed, refused)) return std::optional<std::string>(claimed);
         fs::create_directory(claimed);
         return std::optional<std::string>();
       },
       true},
      {"the folder above moved aside, another holding a folder of that name in its place",
       [](const std::string& root, const std::string& claimed, std::string&) {
         const std::string above = platform::JoinPath(root, "above");
         if (!Renamed(above, above + "-moved")) return std::optional<std::string>(claimed);
         fs::create_directories(claimed);
         return std::optional<std::string>(platform::JoinPath(above + "-moved", "new"));
       },
       false},
      {"the folder above moved aside, a link to a folder holding a folder of that name in its "
       "place",
       [](const std::string& root, const std::string& claimed, std::string& whyNot) {
         const std::string above = platform::JoinPath(root, "above");
         fs::create_directory(platform::JoinPath(platform::JoinPath(root, "elsewhere"), "new"));
         if (!Renamed(above, above + "-moved")) return std::optional<std::string>(claimed);
         testing::MakeFolderLink(platform::JoinPath(root, "elsewhere"), above, whyNot);
         return std::optional<std::string>(platform::JoinPath(above + "-moved", "new"));
       },
       false},
  };
}

// Once claimed and open, the folder or the one above it may be moved aside and its name
// given to a link or another folder: the files still go into the folder that was made, or,
// when that folder is gone, nowhere; never where the new name leads. On Windows the folder is
// held without delete sharing, so the system refuses to move or remove it at all.
TEST(ClaimedFolder, WritesIntoTheFolderItMadeWhateverHappensToItsPath) {
  for (const LaterSwap& c : LaterSwaps()) {
    const TempFolder root;
    fs::create_directory(root / "above");
    fs::create_directory(root / "elsewhere");
    const std::string path = platform::JoinPath(root / "above", "new");
    std::optional<ClaimedFolder> claimed = ClaimedFolder::Claim(path);
    ASSERT_TRUE(claimed) << c.name;
    std::string whyNot;
    const std::optional<std::string> claimedNow = c.swap(root.Path(), path, whyNot);
    if (!whyNot.empty()) {
      NoteSkipped(c.name, whyNot);
      continue;
    }
#ifdef _WIN32
    if (c.touchesTheClaimedFolder) {
      EXPECT_EQ(claimedNow, path) << c.name << ": the system let a held folder go";
    }
#endif
    std::map<std::string, std::string> expected = Snapshot(root.Path());
    try {
      WriteOneFile(*claimed, "Select.dat", "abcdefgh");
      ASSERT_TRUE(claimedNow) << c.name << ": written although the folder is gone";
      expected[SnapshotKey(*claimedNow, "Select.dat")] = "abcdefgh";
    } catch (const IoError& error) {
      EXPECT_FALSE(claimedNow) << c.name << ": " << error.what();
      EXPECT_EQ(error.Path(), platform::JoinPath(path, "Select.dat")) << c.name;
    }
    EXPECT_EQ(Snapshot(root.Path()), expected) << c.name;
  }
}

struct SwapCase {
  const char* name;
  // Puts something in the place of the folder just made at `path`, which stands in `root`.
  // Returns why it could not, empty when it did.
  std::function<std::string(const std::string& root, const std::string& path)> swap;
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
         std::string whyNot;
         testing::MakeFolderLink(platform::JoinPath(root, "earlier"), path, whyNot);
         return whyNot;
       },
       true},
      {"a folder with files in it",
       [=](const std::string& root, const std::string& path) {
         moveAside(root, path);
         fs::copy(platform::JoinPath(root, "earlier"), path, fs::copy_options::recursive);
         return std::string();
       },
       true},
      {"a file",
       [=](const std::string& root, const std::string& path) {
         moveAside(root, path);
         testing::WriteFileBytes(path, "planted");
         return std::string();
       },
       true},
      {"nothing: the folder is gone",
       [=](const std::string& root, const std::string& path) {
         moveAside(root, path);
         return std::string();
       },
       false},
  };
#ifndef _WIN32
  if (::geteuid() == 0) {
    cases.push_back({"another user's empty folder",
                     [=](const std::string& root, const std::string& path) {
                       moveAside(root, path);
                       fs::create_directory(path);
                       if (::chown(path.c_str(), 65534, 65534) == 0) return std::string();
                       return std::string("cannot give the folder to another user");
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
    std::string whyNot;
    std::map<std::string, std::string> afterSwap;
    const ScopedAfterFolderCreated hook([&](const std::string& path) {
      whyNot = c.swap(root.Path(), path);
      afterSwap = Snapshot(root.Path());
    });
    std::optional<std::string> refusal;
    bool refusedAsReplaced = false;
    try {
      ClaimedFolder::Claim(root / "new");
    } catch (const FolderReplacedError& error) {
      refusal = error.what();
      refusedAsReplaced = true;
      EXPECT_EQ(error.Path(), root / "new") << c.name;
    } catch (const IoError& error) {
      refusal = error.what();
      EXPECT_EQ(error.Path(), root / "new") << c.name;
    }
    if (!whyNot.empty()) {
      NoteSkipped(c.name, whyNot);
      continue;
    }
    ASSERT_TRUE(refusal) << c.name << ": claimed";
    EXPECT_EQ(refusedAsReplaced, c.replaced) << c.name << ": " << *refusal;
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

  std::string whyNotLinked;
  std::string swappedFolder;
  {
    const ScopedAfterFolderCreated hook([&](const std::string& path) {
      swappedFolder = path;
      fs::rename(path, path + "-moved");
      testing::MakeFolderLink(earlierFolder, path, whyNotLinked);
    });
    const auto run = bench.Encrypt(u"不许写到别处");
    if (!whyNotLinked.empty()) GTEST_SKIP() << "no folder link can be made here: " << whyNotLinked;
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
