// The folder chooser's part in opening sealed result folders.
#include <algorithm>
#include <utility>

#include "decryption/decryption_thread.h"
#include "forms/folder_chooser_model.h"
#include "forms/form_texts.h"
#include "platform/text.h"
#include "seal/sealed_file.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::forms {

// The name the program writes, exactly: a longer name holding it is no sealed file, as the
// decryption opens only this one.
bool FolderChooserModel::NamesSealedFolder(const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), seal::kSealedFileName) != names.end();
}

// A sealed folder with the plain files beside it is taken as sealed too: its decryption then
// says that the folder was changed, rather than decrypting files that someone put there.
void FolderChooserModel::RecogniseSealedFolder() {
  view_.ShowCommandBox(std::u16string(kSealedFolderRecognisedText));
  SealedDecryptFolder = directory_;
}

// Cancelling the passphrase box leaves the chooser as it was. A wrong passphrase is the
// worker's to say, after the key has been derived on its own thread.
void FolderChooserModel::OpenSealedFolder() {
  std::optional<seal::SecretBytes> passphrase = view_.AskPassphrase(PassphraseBoxKind::Open);
  if (!passphrase) return;
  auto secret = std::make_shared<const seal::SecretBytes>(std::move(*passphrase));
  const auto run = TMyThreadDecode::CreateSealed({operations_, locks_},
                                                 {SealedDecryptFolder, std::move(secret)});
  if (const std::optional<std::string> reason = NotStartedReason(run)) {
    view_.ShowCommandBox(BelowEachOther(kDecryptionNotStartedText, platform::PathToText(*reason)));
    return;
  }
  view_.CloseChooser();
}

}  // namespace yanzhou::forms
