#pragma once

// The folder chooser's model against real folders, with a view that records what it is told
// and real decryption workers. The test's thread is the chooser's main thread: listings reach
// the model only when the test lets them through with Settle.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "forms/folder_chooser_model.h"
#include "forms_test_support.h"
#include "platform/paths.h"
#include "support/recording_operations.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou::forms {

using Names = std::vector<std::string>;

// Records what the model has the chooser do. A box notes which folder was remembered while
// it was open, and how much of the file list had been filled, to show that the folder is
// taken only once the box has gone and that the box waits for the whole list.
class RecordingChooser : public FolderChooserView {
 public:
  void ShowListing() override {
    listings.push_back(model->Directory());
    listedFolders.clear();
    listedFiles.clear();
  }
  void AddListedEntries(std::span<const ListedFolder> folders,
                        std::span<const std::string> files) override {
    listedFolders.insert(listedFolders.end(), folders.begin(), folders.end());
    listedFiles.insert(listedFiles.end(), files.begin(), files.end());
    ++additions;
    if (additionDelay.count() > 0) std::this_thread::sleep_for(additionDelay);
  }
  void FinishListing() override { ++finishes; }
  void WakeForListing() override {
    const std::lock_guard guard(wakeLock_);
    ++wakes_;
    woken_ = true;
    wakeChanged_.notify_all();
  }
  void ShowCommandBox(const std::u16string& text) override {
    boxes.push_back(text);
    decryptFolderAtBox.push_back(model->DecryptFolder);
    filesListedAtBox.push_back(listedFiles.size());
  }
  void CloseChooser() override { ++closed; }

  // Lets what the listing threads hand over through, until the model has nothing left to
  // read or fill. Every wake-up gets its turn, as an event loop would give it. The limit only
  // keeps a broken test from hanging; false if it was reached.
  [[nodiscard]] bool Settle() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (model->Listing()) {
      if (!WaitForWake(limit)) return false;
      model->ListingArrived();
      ++turns;
    }
    return true;
  }
  // One turn of the main thread once the next wake-up has come.
  [[nodiscard]] bool OneTurn() {
    if (!WaitForWake(std::chrono::steady_clock::now() + std::chrono::seconds(60))) return false;
    model->ListingArrived();
    ++turns;
    return true;
  }
  int Wakes() {
    const std::lock_guard guard(wakeLock_);
    return wakes_;
  }

  FolderChooserModel* model = nullptr;
  Names listings;
  std::vector<ListedFolder> listedFolders;
  Names listedFiles;
  int additions = 0;
  int finishes = 0;
  int turns = 0;
  std::chrono::milliseconds additionDelay{0};  // a slow list
  std::vector<std::u16string> boxes;
  Names decryptFolderAtBox;
  std::vector<std::size_t> filesListedAtBox;
  int closed = 0;

 private:
  bool WaitForWake(std::chrono::steady_clock::time_point limit) {
    std::unique_lock guard(wakeLock_);
    if (!wakeChanged_.wait_until(guard, limit, [this] { return woken_; })) return false;
    woken_ = false;
    return true;
  }

  std::mutex wakeLock_;
  std::condition_variable wakeChanged_;
  bool woken_ = false;  // guarded by wakeLock_
  int wakes_ = 0;       // guarded by wakeLock_
};

class FolderChooserModelTest : public ::testing::Test {
 protected:
  // A chooser whose lists start in `folder`, shown and filled.
  FolderChooserModel& Open(const std::string& folder) {
    Create(folder);
    model_->FormShow();
    EXPECT_TRUE(view_.Settle());
    return *model_;
  }
  // The chooser is created, not yet shown.
  FolderChooserModel& Create(const std::string& folder) {
    const yanzhou::testing::ScopedCurrentDirectory inside(folder);
    model_ = std::make_unique<FolderChooserModel>(view_, operations_);
    view_.model = model_.get();
    return *model_;
  }
  // The user enters a folder and the lists follow it.
  void Enter(const std::string& folder) {
    model_->DirectoryListBox1DblClick(folder);
    EXPECT_TRUE(view_.Settle()) << folder;
  }
  std::string Here() const { return platform::CurrentDirectory(); }

  // The chooser may have left the process in any folder; it goes back before folders go.
  void TearDown() override {
    EXPECT_TRUE(testing::WaitForWorkers());
    model_.reset();
    std::filesystem::current_path(folder_.Path());
  }

  yanzhou::testing::Workbench bench_;  // result folders made by real encryptions
  yanzhou::testing::TempFolder folder_;
  yanzhou::testing::ScopedCurrentDirectory current_{folder_.Path()};
  RecordingChooser view_;
  std::shared_ptr<yanzhou::testing::RecordingOperations> operations_ =
      std::make_shared<yanzhou::testing::RecordingOperations>();
  std::unique_ptr<FolderChooserModel> model_;
};

}  // namespace yanzhou::forms
