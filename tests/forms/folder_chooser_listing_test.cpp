// The folder chooser reads folders on a thread of its own and fills its lists a slice at a
// time: large folders, folders entered while another is still listed, a chooser that goes
// while it lists, folders that cannot be read, and showing the chooser again.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "folder_chooser_test_support.h"
#include "forms/form_texts.h"
#include "platform/folder_listing.h"
#include "platform/text.h"

namespace yanzhou::forms {
namespace {

using yanzhou::testing::WriteFileBytes;

std::string Numbered(char letter, int number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return name;
}

// A folder of many empty files and some sub-folders, the two result files among them.
struct LargeFolder {
  static constexpr int kFiles = 6000;
  static constexpr int kFolders = 400;

  explicit LargeFolder(const std::string& path) : path(path) {
    std::filesystem::create_directory(path);
    for (int i = 0; i < kFiles - 2; ++i) {
      std::ofstream(std::filesystem::path(platform::JoinPath(path, Numbered('f', i))));
    }
    WriteFileBytes(platform::JoinPath(path, "Data.dat"), "");
    WriteFileBytes(platform::JoinPath(path, "Select.dat"), "");
    for (int i = 0; i < kFolders; ++i) {
      std::filesystem::create_directory(platform::JoinPath(path, Numbered('d', i)));
    }
  }

  std::string path;
};

class FolderChooserListingTest : public FolderChooserModelTest {};

// Entering hands the folder to a thread and returns; the lists fill over many turns of the
// main thread, in list order, and the result folder is recognised once, with the whole list.
TEST_F(FolderChooserListingTest, LargeFolderFillsOverManyTurnsAndIsRecognisedOnceComplete) {
  const LargeFolder large(folder_ / "large");
  FolderChooserModel& chooser = Open(folder_.Path());
  view_.additionDelay = std::chrono::milliseconds(1);
  const std::size_t listings = view_.listings.size();
  const int turns = view_.turns;
  const int finishes = view_.finishes;

  chooser.DirectoryListBox1DblClick(large.path);
  EXPECT_TRUE(chooser.Listing());
  EXPECT_EQ(view_.listings.size(), listings) << "nothing is shown before the folder is read";
  ASSERT_TRUE(view_.Settle());

  EXPECT_GT(view_.turns - turns, 2);
  EXPECT_EQ(view_.finishes, finishes + 1);
  EXPECT_EQ(view_.listings.back(), large.path);
  EXPECT_EQ(view_.listedFiles, chooser.Files());
  EXPECT_EQ(view_.listedFolders, chooser.SubFolders());
  EXPECT_EQ(chooser.Files().size(), static_cast<std::size_t>(LargeFolder::kFiles));
  EXPECT_EQ(chooser.SubFolders().size(), static_cast<std::size_t>(LargeFolder::kFolders));
  ASSERT_EQ(view_.boxes.size(), 1U);
  EXPECT_EQ(view_.filesListedAtBox.back(), chooser.Files().size());
  EXPECT_EQ(chooser.DecryptFolder, large.path);
  EXPECT_EQ(Here(), large.path);
}

// A folder entered while another is still being read, or still being filled, wins: the one
// overtaken never shows, nor is recognised.
TEST_F(FolderChooserListingTest, FolderEnteredMidListingOvertakesTheOneBefore) {
  const LargeFolder large(folder_ / "large");
  std::filesystem::create_directory(folder_ / "small");
  WriteFileBytes(platform::JoinPath(folder_ / "small", "a.txt"), "");
  FolderChooserModel& chooser = Open(folder_.Path());
  view_.additionDelay = std::chrono::milliseconds(1);

  chooser.DirectoryListBox1DblClick(large.path);  // still being read
  chooser.DirectoryListBox1DblClick(folder_ / "small");
  ASSERT_TRUE(view_.Settle());
  EXPECT_EQ(view_.listings.back(), folder_ / "small");
  EXPECT_EQ(std::ranges::count(view_.listings, large.path), 0);
  EXPECT_EQ(view_.listedFiles, Names{"a.txt"});
  EXPECT_TRUE(view_.boxes.empty());

  chooser.DirectoryListBox1DblClick(large.path);
  while (view_.listings.back() != large.path) ASSERT_TRUE(view_.OneTurn());
  ASSERT_TRUE(chooser.Listing()) << "the large folder is still being filled";
  chooser.DirectoryListBox1DblClick(folder_ / "small");
  ASSERT_TRUE(view_.Settle());
  EXPECT_EQ(view_.listings.back(), folder_ / "small");
  EXPECT_EQ(view_.listedFiles, Names{"a.txt"});
  EXPECT_TRUE(view_.boxes.empty());
  EXPECT_EQ(chooser.DecryptFolder, "");
  EXPECT_EQ(Here(), folder_ / "small");
}

// The chooser may go while its folder is read, or while its lists fill: the thread reads to
// the end and hands its listing to nobody, and the view hears nothing more.
TEST_F(FolderChooserListingTest, ChooserGoesMidListing) {
  const LargeFolder large(folder_ / "large");
  for (const bool filling : {false, true}) {
    Open(folder_.Path());
    view_.additionDelay = std::chrono::milliseconds(1);
    model_->DirectoryListBox1DblClick(large.path);
    if (filling) {
      while (view_.listings.back() != large.path) ASSERT_TRUE(view_.OneTurn());
      ASSERT_TRUE(model_->Listing());
    }
    const std::size_t listings = view_.listings.size();
    const std::size_t additions = view_.additions;
    model_.reset();
    const int wakes = view_.Wakes();
    ASSERT_TRUE(testing::WaitForWorkers());
    EXPECT_EQ(view_.Wakes(), wakes) << filling;
    EXPECT_EQ(view_.listings.size(), listings) << filling;
    EXPECT_EQ(static_cast<std::size_t>(view_.additions), additions) << filling;
    EXPECT_TRUE(view_.boxes.empty()) << filling;
  }
}

// A folder that cannot be read says so, naming the folder and the system's reason; its lists
// stay empty and nothing is recognised.
TEST_F(FolderChooserListingTest, FolderThatCannotBeReadSaysWhatAndWhere) {
  WriteFileBytes(folder_ / "Data.dat", "");
  WriteFileBytes(folder_ / "Select.dat", "");
  WriteFileBytes(folder_ / "plain.txt", "");
  FolderChooserModel& chooser = Open(folder_.Path());
  ASSERT_EQ(view_.boxes.size(), 1U);
  for (const std::string& unreadable : {folder_ / "missing", folder_ / "plain.txt"}) {
    const std::size_t boxes = view_.boxes.size();
    Enter(unreadable);
    ASSERT_EQ(view_.boxes.size(), boxes + 1) << unreadable;
    const std::u16string& box = view_.boxes.back();
    EXPECT_TRUE(box.starts_with(kFolderNotReadText)) << unreadable;
    EXPECT_NE(box.find(platform::PathToText(unreadable)), std::u16string::npos) << unreadable;
    EXPECT_GT(box.size(), kFolderNotReadText.size() + unreadable.size() + 2) << "a reason";
    EXPECT_TRUE(view_.listedFiles.empty()) << unreadable;
    EXPECT_TRUE(chooser.Files().empty()) << unreadable;
    EXPECT_EQ(chooser.DecryptFolder, folder_.Path()) << unreadable;
  }
}

// Showing the chooser again reads its folder afresh: a result folder made since appears. The
// file list's notification comes only when the file list has changed.
TEST_F(FolderChooserListingTest, ShowingAgainShowsWhatWasMadeMeanwhile) {
  FolderChooserModel& chooser = Open(bench_.StrCrypte());
  const std::string result = bench_.Encrypt(u"新的").outcome.resultFolder;
  chooser.FormShow();
  ASSERT_TRUE(view_.Settle());
  const std::string name = platform::FolderDisplayName(result);
  EXPECT_EQ(view_.listedFolders, (std::vector<ListedFolder>{{name, result}}));
  EXPECT_TRUE(view_.boxes.empty());

  Enter(result);
  ASSERT_EQ(view_.boxes.size(), 1U);
  chooser.FormShow();
  ASSERT_TRUE(view_.Settle());
  EXPECT_EQ(view_.boxes.size(), 1U) << "the same file list";

  WriteFileBytes(platform::JoinPath(result, "Note.txt"), "");
  chooser.FormShow();
  ASSERT_TRUE(view_.Settle());
  EXPECT_EQ(view_.boxes.size(), 2U) << "a changed file list";
  EXPECT_EQ(view_.listedFiles.size(), 4U);
}

}  // namespace
}  // namespace yanzhou::forms
