#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decryption/decryption_locks.h"
#include "forms/passphrase_entry.h"
#include "seal/secret_bytes.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou::forms {

struct ListedFolder;

// The folder chooser as its model sees it. Called on the main thread only, but for
// WakeForListing.
class FolderChooserView {
 public:
  virtual ~FolderChooserView() = default;

  // The model shows another folder: refill the drive selector and the directory list's chain
  // from the model, and empty the folder's sub-folders and the file list, which the model's
  // entries then fill through AddListedEntries.
  virtual void ShowListing() = 0;
  // Adds entries below the folder shown in the directory list and to the end of the file
  // list, in this order, without the file list's own change notification.
  virtual void AddListedEntries(std::span<const ListedFolder> folders,
                                std::span<const std::string> files) = 0;
  // The lists hold the whole folder now.
  virtual void FinishListing() = 0;
  // Any thread; must not block nor call the model: the main thread is to call the model's
  // ListingArrived soon.
  virtual void WakeForListing() = 0;
  // A command's message box, modal for the program's windows; returns when it has been closed.
  virtual void ShowCommandBox(const std::u16string& text) = 0;
  // Closes (hides) the chooser.
  virtual void CloseChooser() = 0;
  // The passphrase box, modal for the program's windows and owned by the chooser's owner;
  // nothing when the user cancelled. A view without one opens no sealed folder.
  virtual std::optional<seal::SecretBytes> AskPassphrase(PassphraseBoxKind /*kind*/) {
    return std::nullopt;
  }
};

// A folder as the directory list shows it: its name in the list and its full path.
struct ListedFolder {
  std::string name;
  std::string path;

  bool operator==(const ListedFolder&) const = default;
};

class FolderListingChannel;

// The folder chooser's state and handlers: the decryption locks, the folder the lists show
// and what they hold, each drive's last folder, and the result folder recognised last. A
// front end forwards the user's actions here and fills its lists from what this holds.
//
// A folder is read on a thread of its own, so that a large one holds nothing up; the model
// then has the lists filled a slice at a time, each slice a turn of the main thread's event
// loop. Only the folder entered last is shown: a listing that is overtaken is dropped. The
// file list's change notification comes once, when the file list is complete.
class FolderChooserModel {
 public:
  // FormCreate: the decryption locks. The lists will show the process's current folder.
  // `view` must outlive this object; `operations` are what decryption workers report through.
  FolderChooserModel(FolderChooserView& view, std::shared_ptr<WorkerOperations> operations);
  // FormDestroy: lets go of the locks; workers that still run hold their own share. A folder
  // still being read is read to the end and then dropped; the view hears no more of it.
  ~FolderChooserModel();
  FolderChooserModel(const FolderChooserModel&) = delete;
  FolderChooserModel& operator=(const FolderChooserModel&) = delete;

  // The chooser is on the screen. The first time, the lists are filled with the starting
  // folder, which gives the file list's change notification. Later showings read the folder
  // shown again, so that what was made in it meanwhile appears; the notification comes only
  // when its file list has changed.
  void FormShow();
  // The user entered a folder of the directory list.
  void DirectoryListBox1DblClick(const std::string& folder);
  // The user chose a drive: the lists show the folder that was shown last on it, or its root.
  void DriveComboBox1Change(const std::string& drive);
  // The file list's change notification: when the file list's text names a result folder,
  // says so in a command box and, once it is closed, remembers the folder the list shows.
  // The front end calls it when the user selects another entry; filling the list calls it.
  void FileListBox1Change();
  // 确定: a decryption of DecryptFolder's three files (built even when it is empty) on a
  // worker of its own with its own copy of the paths; then the chooser closes.
  void Button1Click();
  // Main thread, once the view has been woken: takes what the listing threads handed over.
  void ListingArrived();
  // Whether a folder is still being read, its lists filled or its file list announced.
  bool Listing() const { return reading_ || filling_ || announce_; }

  // What the lists show.
  const std::string& Directory() const { return directory_; }
  const std::vector<std::string>& Drives() const { return drives_; }
  const std::string& CurrentDrive() const { return currentDrive_; }
  // From the root down to the folder shown, each inside the one before.
  const std::vector<ListedFolder>& FolderChain() const { return chain_; }
  // Inside the folder shown, in list order.
  const std::vector<ListedFolder>& SubFolders() const { return subFolders_; }
  const std::vector<std::string>& Files() const { return files_; }

  // A file list's whole text: every name followed by CR LF.
  static std::string FileListText(const std::vector<std::string>& names);
  // Whether a file list's whole text shows a result folder: it holds both "Data.dat" and
  // "Select.dat", case-sensitive, anywhere in it.
  static bool NamesResultFolder(std::string_view fileListText);
  // Whether a file list shows a sealed result folder: one of its names is "Sealed.dat".
  static bool NamesSealedFolder(const std::vector<std::string>& names);

  // The result folder recognised last; empty until one is. Nothing clears it.
  std::string DecryptFolder;
  // The sealed folder recognised last, while no plain one was recognised after it; 确定 then
  // asks for its passphrase and opens it instead of DecryptFolder.
  std::string SealedDecryptFolder;

 private:
  struct Shown;

  // The lists follow a folder: drives, directory list, then the file list, which makes the
  // folder current and gives its change notification; a refresh gives it only when the file
  // list has changed.
  void ShowFolder(const std::string& folder, bool refresh = false);
  // Main thread: the listing of `generation` is ready; dropped unless it is the latest.
  void Show(std::uint64_t generation, Shown shown, bool refresh);
  // Main thread: adds the next slice of entries, then hands the rest to a later turn.
  void FillSlice(std::uint64_t generation);
  // Main thread: the filled file list's notification, unless another listing came since.
  void Announce(std::uint64_t generation);
  // The file list shows a sealed folder: said as a result folder is, then remembered.
  void RecogniseSealedFolder();
  // 确定 on a sealed folder: its passphrase, then its decryption, which checks it.
  void OpenSealedFolder();

  FolderChooserView& view_;
  std::shared_ptr<FolderListingChannel> channel_;
  std::uint64_t generation_ = 0;  // counts the listings started; only the latest is shown
  bool reading_ = false;          // the latest listing is still being read
  bool filling_ = false;          // the lists are still being filled
  bool announce_ = false;         // the filled file list is to give its notification
  std::size_t foldersFilled_ = 0;
  std::size_t filesFilled_ = 0;
  std::size_t batch_ = 0;  // entries handed to the view in one turn
  std::shared_ptr<WorkerOperations> operations_;
  std::shared_ptr<DecryptionLocks> locks_;
  std::string directory_;
  std::vector<std::string> drives_;
  std::string currentDrive_;
  std::vector<ListedFolder> chain_;
  std::vector<ListedFolder> subFolders_;
  std::vector<std::string> files_;
  std::map<std::string, std::string> folderOfDrive_;
  bool shown_ = false;
};

}  // namespace yanzhou::forms
