// The folder chooser's model: what its lists show and when it recognises a result folder.
#include <algorithm>
#include <filesystem>
#include <set>

#include "folder_chooser_test_support.h"
#include "forms/form_texts.h"
#include "platform/folder_listing.h"

namespace yanzhou::forms {
namespace {

using yanzhou::testing::RecordingOperations;
using yanzhou::testing::ScopedCurrentDirectory;
using yanzhou::testing::WriteFileBytes;

struct Recognition {
  std::string names;
  bool resultFolder;
};

TEST_F(FolderChooserModelTest, ResultFolderRecognisedByItsFileListText) {
  const std::vector<Recognition> cases{
      {"Data.dat\r\nEncode.dat\r\nSelect.dat\r\n", true},
      {"Data.dat\r\nSelect.dat\r\n", true},
      {"MyData.dat\r\nSelect.dat.bak\r\n", true},
      {"xData.datSelect.daty", true},
      {"data.dat\r\nSelect.dat\r\n", false},
      {"Data.dat\r\nselect.dat\r\n", false},
      {"Data.dat\r\n", false},
      {"", false},
  };
  for (const Recognition& shape : cases) {
    EXPECT_EQ(FolderChooserModel::NamesResultFolder(shape.names), shape.resultFolder)
        << shape.names;
  }
  EXPECT_EQ(FolderChooserModel::FileListText({"a", "中文"}), "a\r\n中文\r\n");
  EXPECT_EQ(FolderChooserModel::FileListText({}), "");
}

struct FolderShape {
  const char* name;
  Names files;
  Names folders;
  bool recognised;
};

// Entering a folder lists it and, when its file names show a result folder, says so once and
// then remembers the folder.
TEST_F(FolderChooserModelTest, EnteringAFolderRecognisesAResultFolderOnce) {
  const std::vector<FolderShape> cases{
      {"written by an encryption", {"Data.dat", "Encode.dat", "Select.dat"}, {}, true},
      {"no Encode.dat", {"Data.dat", "Select.dat"}, {}, true},
      {"names inside longer names", {"MyData.dat", "Select.dat.bak"}, {}, true},
      {"case differs", {"data.dat", "Select.dat"}, {}, false},
      {"one of the two", {"Select.dat"}, {}, false},
      {"a folder is no file", {"Select.dat"}, {"Data.dat"}, false},
  };
  FolderChooserModel& chooser = Open(folder_.Path());
  for (const FolderShape& shape : cases) {
    const std::string folder = folder_ / shape.name;
    std::filesystem::create_directory(folder);
    for (const std::string& file : shape.files)
      WriteFileBytes(platform::JoinPath(folder, file), "");
    for (const std::string& sub : shape.folders)
      std::filesystem::create_directory(platform::JoinPath(folder, sub));
    const std::size_t boxesBefore = view_.boxes.size();
    const std::string remembered = chooser.DecryptFolder;

    Enter(folder);
    EXPECT_EQ(chooser.Directory(), folder) << shape.name;
    EXPECT_EQ(view_.listings.back(), folder) << shape.name;
    EXPECT_EQ(chooser.Files(), shape.files) << shape.name;
    EXPECT_EQ(view_.listedFiles, shape.files) << shape.name;
    EXPECT_EQ(view_.boxes.size(), boxesBefore + (shape.recognised ? 1 : 0)) << shape.name;
    EXPECT_EQ(chooser.DecryptFolder, shape.recognised ? folder : remembered) << shape.name;
    if (shape.recognised) {
      EXPECT_EQ(view_.boxes.back(), kResultFolderRecognisedText) << shape.name;
      EXPECT_EQ(view_.decryptFolderAtBox.back(), remembered) << shape.name;
    }
  }
}

// Selecting another file says so again; showing the chooser again, or moving on to an
// ordinary folder, keeps the folder remembered and says nothing.
TEST_F(FolderChooserModelTest, RememberedFolderStaysWhenTheChooserMovesOn) {
  const std::string result = bench_.Encrypt(u"你好").outcome.resultFolder;
  FolderChooserModel& chooser = Open(folder_.Path());
  EXPECT_TRUE(view_.boxes.empty());
  Enter(result);
  ASSERT_EQ(view_.boxes.size(), 1U);
  chooser.FileListBox1Change();
  chooser.FileListBox1Change();
  EXPECT_EQ(view_.boxes.size(), 3U);

  chooser.FormShow();
  ASSERT_TRUE(view_.Settle());
  EXPECT_EQ(view_.listings.back(), result);
  EXPECT_EQ(view_.boxes.size(), 3U) << "the file list is the same";
  Enter(folder_.Path());
  chooser.FileListBox1Change();
  EXPECT_EQ(view_.boxes.size(), 3U);
  EXPECT_EQ(chooser.DecryptFolder, result);
}

TEST_F(FolderChooserModelTest, FirstShownInAResultFolderSaysSoAtOnce) {
  const std::string result = bench_.Encrypt(u"此处").outcome.resultFolder;
  const ScopedCurrentDirectory inside(result);
  Create(result);
  EXPECT_TRUE(view_.listings.empty()) << "nothing is listed before the chooser is shown";
  model_->FormShow();
  ASSERT_TRUE(view_.Settle());
  EXPECT_EQ(view_.listings, Names{result});
  EXPECT_EQ(view_.boxes.size(), 1U);
  EXPECT_EQ(model_->DecryptFolder, result);
}

// The lists: the chain from the root down, the visible sub-folders with their paths, the
// ordinary files; showing a folder makes it the current one.
TEST_F(FolderChooserModelTest, ListsFollowTheFolderShown) {
  for (const char* sub : {"b", "A"}) std::filesystem::create_directory(folder_ / sub);
  WriteFileBytes(folder_ / "z.txt", "x");
  WriteFileBytes(folder_ / "Y.txt", "x");
  FolderChooserModel& chooser = Open(folder_.Path());

  const std::vector<std::string> chain = platform::FolderChain(folder_.Path());
  ASSERT_EQ(chooser.FolderChain().size(), chain.size());
  EXPECT_EQ(chooser.FolderChain().front().name, chain.front());
  EXPECT_EQ(chooser.FolderChain().back(),
            (ListedFolder{platform::FolderDisplayName(folder_.Path()), folder_.Path()}));
  EXPECT_EQ(chooser.SubFolders(),
            (std::vector<ListedFolder>{{"A", folder_ / "A"}, {"b", folder_ / "b"}}));
  EXPECT_EQ(chooser.Files(), (Names{"Y.txt", "z.txt"}));
  EXPECT_EQ(chooser.CurrentDrive(), platform::VolumeRootOf(folder_.Path(), chooser.Drives()));

  Enter(folder_ / "b");
  EXPECT_EQ(Here(), folder_ / "b");
  EXPECT_TRUE(chooser.Files().empty());
  EXPECT_TRUE(chooser.SubFolders().empty());
  EXPECT_EQ(chooser.FolderChain().back(), (ListedFolder{"b", folder_ / "b"}));
}

// Choosing a drive goes back to the folder shown last on it, not to its root.
TEST_F(FolderChooserModelTest, EachDriveKeepsItsLastFolder) {
  std::filesystem::create_directory(folder_ / "deeper");
  FolderChooserModel& chooser = Open(folder_.Path());
  Enter(folder_ / "deeper");
  const std::string drive = chooser.CurrentDrive();
  ASSERT_FALSE(drive.empty());
  chooser.DriveComboBox1Change(drive);
  EXPECT_EQ(chooser.Directory(), folder_ / "deeper");
}

TEST_F(FolderChooserModelTest, BrokenLinkAndLinkLoopInAListedFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links as POSIX makes them";
#else
  WriteFileBytes(folder_ / "Data.dat", "");
  WriteFileBytes(folder_ / "Select.dat", "");
  std::filesystem::create_symlink(folder_ / "nowhere", folder_ / "broken");
  std::filesystem::create_symlink(folder_ / "loop2", folder_ / "loop1");
  std::filesystem::create_symlink(folder_ / "loop1", folder_ / "loop2");
  FolderChooserModel& chooser = Open(folder_.Path());
  EXPECT_EQ(chooser.Files(), (Names{"Data.dat", "Select.dat"}));
  EXPECT_TRUE(chooser.SubFolders().empty());
  EXPECT_EQ(chooser.DecryptFolder, folder_.Path());
#endif
}

// 确定 decrypts the folder remembered last, on a worker of its own with its own copy of the
// paths, and closes the chooser; every press starts a further worker.
TEST_F(FolderChooserModelTest, ConfirmDecryptsEachRememberedFolder) {
  const std::string first = bench_.Encrypt(u"第一").outcome.resultFolder;
  const std::string second = bench_.Encrypt(u"第二个").outcome.resultFolder;
  FolderChooserModel& chooser = Open(folder_.Path());
  Enter(first);
  chooser.Button1Click();
  Enter(second);
  chooser.Button1Click();
  EXPECT_EQ(view_.closed, 2);
  ASSERT_TRUE(testing::WaitForWorkers());

  std::multiset<std::u16string> shown;
  for (const RecordingOperations::Event& event : operations_->Events()) {
    if (event.kind == RecordingOperations::Kind::ShowText) shown.insert(event.text);
  }
  EXPECT_EQ(shown, (std::multiset<std::u16string>{u"第一", u"第二个"}));
  const std::vector<std::u16string> messages = operations_->Messages();
  EXPECT_EQ(std::ranges::count(messages, u"解密成功！"), 2);
}

// With nothing remembered the paths are still built, from the empty folder: they name files
// in the root of the current drive, which hold no result, so the worker ends without a word.
TEST_F(FolderChooserModelTest, ConfirmBeforeAnyFolderWasRecognisedEndsQuietly) {
  const std::string rootSelect = platform::JoinPath("", "Select.dat");
  ASSERT_FALSE(std::filesystem::exists(rootSelect)) << "the root folder holds a Select.dat";
  FolderChooserModel& chooser = Open(folder_.Path());
  EXPECT_EQ(chooser.DecryptFolder, "");
  chooser.Button1Click();
  EXPECT_EQ(view_.closed, 1);
  ASSERT_TRUE(testing::WaitForWorkers());
  EXPECT_TRUE(operations_->Events().empty());
}

// A current folder that has been removed cannot be read; the chooser starts at the first
// drive instead of failing.
TEST_F(FolderChooserModelTest, StartsAtTheFirstDriveWhenTheCurrentFolderIsGone) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not remove a folder that is some process's current one";
#else
  std::filesystem::create_directory(folder_ / "gone");
  const ScopedCurrentDirectory inside(folder_ / "gone");
  std::filesystem::remove(folder_ / "gone");
  model_ = std::make_unique<FolderChooserModel>(view_, operations_);
  view_.model = model_.get();
  model_->FormShow();
  ASSERT_TRUE(view_.Settle());
  EXPECT_EQ(model_->Directory(), platform::VolumeRoots().front());
  EXPECT_EQ(model_->FolderChain(), (std::vector<ListedFolder>{{"/", "/"}}));
#endif
}

}  // namespace
}  // namespace yanzhou::forms
