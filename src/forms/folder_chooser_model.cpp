#include "forms/folder_chooser_model.h"

#include <utility>

#include "decryption/decryption_thread.h"
#include "forms/form_texts.h"
#include "platform/folder_listing.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::forms {
namespace {

// The folder the lists start in. A current directory that cannot be read leaves the
// chooser at the first drive, which is where the directory list would go.
std::string StartingFolder() {
  try {
    return platform::CurrentDirectory();
  } catch (const platform::IoError&) {
    const std::vector<std::string> roots = platform::VolumeRoots();
    return roots.empty() ? std::string() : roots.front();
  }
}

}  // namespace

FolderChooserModel::FolderChooserModel(FolderChooserView& view,
                                       std::shared_ptr<WorkerOperations> operations)
    : view_(view),
      operations_(std::move(operations)),
      locks_(std::make_shared<DecryptionLocks>()),
      directory_(StartingFolder()) {}

FolderChooserModel::~FolderChooserModel() = default;

void FolderChooserModel::FormShow() {
  if (std::exchange(shown_, true)) return;
  ShowFolder(directory_);
}

void FolderChooserModel::DirectoryListBox1DblClick(const std::string& folder) {
  ShowFolder(folder);
}

void FolderChooserModel::DriveComboBox1Change(const std::string& drive) {
  const auto last = folderOfDrive_.find(drive);
  ShowFolder(last != folderOfDrive_.end() ? last->second : drive);
}

void FolderChooserModel::FileListBox1Change() {
  if (NamesSealedFolder(files_)) return RecogniseSealedFolder();
  if (!NamesResultFolder(FileListText(files_))) return;
  view_.ShowCommandBox(std::u16string(kResultFolderRecognisedText));
  DecryptFolder = directory_;
  SealedDecryptFolder.clear();
}

// Every press starts a further worker on its own copy of the paths.
// A run that cannot be started says why and leaves the chooser open, to try again.
void FolderChooserModel::Button1Click() {
  if (!SealedDecryptFolder.empty()) return OpenSealedFolder();
  const auto run = TMyThreadDecode::Create({operations_, locks_}, FilePathsOf(DecryptFolder));
  if (const std::optional<std::string> reason = NotStartedReason(run)) {
    view_.ShowCommandBox(BelowEachOther(kDecryptionNotStartedText, platform::PathToText(*reason)));
    return;
  }
  view_.CloseChooser();
}

std::string FolderChooserModel::FileListText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += name;
    text += "\r\n";
  }
  return text;
}

bool FolderChooserModel::NamesResultFolder(std::string_view fileListText) {
  return fileListText.find("Data.dat") != std::string_view::npos &&
         fileListText.find("Select.dat") != std::string_view::npos;
}

void FolderChooserModel::ShowFolder(const std::string& folder) {
  directory_ = folder;
  drives_ = platform::VolumeRoots();
  currentDrive_ = platform::VolumeRootOf(directory_, drives_);
  folderOfDrive_[currentDrive_] = directory_;

  chain_.clear();
  for (std::string& path : platform::FolderChain(directory_)) {
    chain_.push_back({platform::FolderDisplayName(path), std::move(path)});
  }
  platform::FolderListing listing = platform::ListFolder(directory_);
  subFolders_.clear();
  for (std::string& name : listing.folders) {
    std::string path = platform::SubFolderPath(directory_, name);
    subFolders_.push_back({std::move(name), std::move(path)});
  }
  platform::ChangeCurrentDirectory(directory_);
  files_ = std::move(listing.files);

  view_.ShowListing();
  FileListBox1Change();
}

}  // namespace yanzhou::forms
