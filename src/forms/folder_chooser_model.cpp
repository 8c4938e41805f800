#include "forms/folder_chooser_model.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "decryption/decryption_thread.h"
#include "forms/folder_listing_channel.h"
#include "forms/form_texts.h"
#include "platform/folder_listing.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::forms {
namespace {

// How long one turn of filling should hold the main thread, and the bounds of its batch.
constexpr std::chrono::milliseconds kFillSliceTime{8};
constexpr std::size_t kSmallestBatch = 16;  // also the first, before the view's pace is known
constexpr std::size_t kLargestBatch = 1024;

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

// Everything the lists show of one folder, read off the main thread.
struct FolderChooserModel::Shown {
  std::string directory;
  std::vector<std::string> drives;
  std::string currentDrive;
  std::vector<ListedFolder> chain;
  std::vector<ListedFolder> subFolders;
  std::vector<std::string> files;
  std::string failure;

  static Shown Read(const std::string& folder) {
    Shown shown{folder, platform::VolumeRoots(), {}, {}, {}, {}, {}};
    shown.currentDrive = platform::VolumeRootOf(folder, shown.drives);
    for (std::string& path : platform::FolderChain(folder)) {
      shown.chain.push_back({platform::FolderDisplayName(path), std::move(path)});
    }
    platform::FolderListing listing = platform::ListFolder(folder);
    shown.subFolders.reserve(listing.folders.size());
    for (std::string& name : listing.folders) {
      std::string path = platform::SubFolderPath(folder, name);
      shown.subFolders.push_back({std::move(name), std::move(path)});
    }
    shown.files = std::move(listing.files);
    shown.failure = std::move(listing.failure);
    return shown;
  }
};

FolderChooserModel::FolderChooserModel(FolderChooserView& view,
                                       std::shared_ptr<WorkerOperations> operations)
    : view_(view),
      channel_(std::make_shared<FolderListingChannel>([&view] { view.WakeForListing(); })),
      operations_(std::move(operations)),
      locks_(std::make_shared<DecryptionLocks>()),
      directory_(StartingFolder()) {}

// What is still queued runs while the channel closes; it belongs to no listing by then.
FolderChooserModel::~FolderChooserModel() {
  ++generation_;
  channel_->Close();
}

// A folder still being read is read afresh anyway, and it may be one the user has entered.
void FolderChooserModel::FormShow() {
  if (shown_ && reading_) return;
  ShowFolder(directory_, std::exchange(shown_, true));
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

void FolderChooserModel::ListingArrived() {
  channel_->Woken();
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

// The thread holds the channel, never the model: the model may be gone when it ends, and
// then the channel is closed and the listing dropped. Where no thread can be started the
// folder is read here, as it always could be.
void FolderChooserModel::ShowFolder(const std::string& folder, bool refresh) {
  const std::uint64_t generation = ++generation_;
  reading_ = true;
  const auto run =
      StartDetachedWorker([channel = channel_, folder, generation, refresh, model = this] {
        auto shown = std::make_shared<Shown>(Shown::Read(folder));
        channel->Post([model, generation, refresh, shown] {
          model->Show(generation, std::move(*shown), refresh);
        });
        return RunOutcome::Done();
      });
  if (NotStartedReason(run)) Show(generation, Shown::Read(folder), refresh);
}

void FolderChooserModel::Show(std::uint64_t generation, Shown shown, bool refresh) {
  if (generation != generation_) return;
  reading_ = false;
  announce_ = !refresh || shown.files != files_ || shown.directory != directory_;
  directory_ = std::move(shown.directory);
  drives_ = std::move(shown.drives);
  currentDrive_ = std::move(shown.currentDrive);
  folderOfDrive_[currentDrive_] = directory_;
  chain_ = std::move(shown.chain);
  subFolders_ = std::move(shown.subFolders);
  files_ = std::move(shown.files);
  platform::ChangeCurrentDirectory(directory_);

  view_.ShowListing();
  foldersFilled_ = 0;
  filesFilled_ = 0;
  batch_ = kSmallestBatch;  // the last folder's entries may have cost less each
  filling_ = true;
  if (!shown.failure.empty()) {
    const std::u16string where = platform::PathToText(directory_);
    view_.ShowCommandBox(
        BelowEachOther(kFolderNotReadText, where + u"\n" + platform::PathToText(shown.failure)));
    if (generation != generation_) return;  // the user went on while the box was open
  }
  FillSlice(generation);
}

// Sub-folders first, then files, so that the file list is complete last and its notification
// comes once, with the whole list. Each turn hands the view one batch, which it may draw once;
// the batch grows while the view takes it quickly and shrinks when it held the thread long.
void FolderChooserModel::FillSlice(std::uint64_t generation) {
  if (generation != generation_ || !filling_) return;
  const std::size_t folders = std::min(batch_, subFolders_.size() - foldersFilled_);
  const std::size_t files = std::min(batch_ - folders, files_.size() - filesFilled_);
  const auto start = std::chrono::steady_clock::now();
  view_.AddListedEntries(std::span(subFolders_).subspan(foldersFilled_, folders),
                         std::span(files_).subspan(filesFilled_, files));
  const auto took = std::chrono::steady_clock::now() - start;
  foldersFilled_ += folders;
  filesFilled_ += files;
  if (took < kFillSliceTime / 2) {
    batch_ = std::min(batch_ * 2, kLargestBatch);
  } else if (took > kFillSliceTime) {
    batch_ = std::max(batch_ / 2, kSmallestBatch);
  }

  if (foldersFilled_ < subFolders_.size() || filesFilled_ < files_.size()) {
    channel_->Post([this, generation] { FillSlice(generation); });
    return;
  }
  filling_ = false;
  view_.FinishListing();
  // The notification, and the box it may open, come in a turn of their own: drawing the
  // complete lists and opening a box in one turn would hold the window as long as both.
  if (announce_) channel_->Post([this, generation] { Announce(generation); });
}

void FolderChooserModel::Announce(std::uint64_t generation) {
  if (generation != generation_ || !std::exchange(announce_, false)) return;
  FileListBox1Change();
}

}  // namespace yanzhou::forms
