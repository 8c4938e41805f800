#include "forms/main_window_logic.h"

#include <exception>
#include <utility>

#include "encryption/encryption_thread.h"
#include "forms/form_texts.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::forms {

MainWindowLogic::MainWindowLogic(MainWindowView& view, std::shared_ptr<WorkerOperations> operations)
    : view_(view),
      operations_(std::move(operations)),
      locks_(std::make_shared<EncryptionLocks>()),
      resultWriting_(std::make_shared<ResultWritingGate>()) {}

MainWindowLogic::~MainWindowLogic() = default;

// The locks exist already, whatever fails here. A picture that cannot be loaded is reported,
// and start-up goes on: without the workspace check encryption would be refused.
void MainWindowLogic::FormCreate(StartUpView& startUp) {
  startUp.ShowPictureWindow();
  try {
    const std::string currentDir = platform::CurrentDirectory();
    const std::string picture =
        platform::JoinPath(platform::JoinPath(currentDir, "picture"), "hy.bmp");
    if (const std::optional<std::u16string> failure = startUp.LoadPicture(picture)) {
      startUp.ShowErrorBox(*failure);
    }
    TempDirOutcome workspace = CreateTempDir(currentDir);
    startUp.SetStatus(workspace.status);
    workspace_ = std::move(workspace.workspace);
    if (workspace.failure) {
      workspaceFailure_ = std::u16string(kFolderNotMadeText) +
                          platform::PathToText(workspace.failure->path) + u"：" +
                          platform::PathToText(workspace.failure->reason);
    }
  } catch (const std::exception& error) {
    workspaceFailure_ = platform::PathToText(error.what());
    startUp.ShowErrorBox(workspaceFailure_);
  }
}

void MainWindowLogic::FormClose() {
  workspace_.reset();  // running workers keep their own share
  resultWriting_->CloseAndWait();
}

void MainWindowLogic::Memo1Change() {
  const bool holdsText = !view_.SourceIsEmpty();
  view_.SetEncryptEnabled(holdsText);
  view_.SetSealedEncryptEnabled(holdsText);
}

void MainWindowLogic::N5Click() {
  view_.CloseWindow();
}

void MainWindowLogic::N6Click() {
  Encrypt(false);
}

void MainWindowLogic::SealedEncryptClick() {
  Encrypt(true);
}

// Starts an encryption and returns at once; the worker reads the text itself. The passphrase
// is asked for last, so that nobody types one for a run that is then refused.
void MainWindowLogic::Encrypt(bool sealed) {
  const bool ready = workspace_ != nullptr && workspace_->Sucess;
  const bool empty = view_.SourceIsEmpty();
  if (!ready) {
    view_.ShowCommandBox(BelowEachOther(kWorkspaceNotReadyText, workspaceFailure_));
  } else if (!empty) {
    std::shared_ptr<const SealRequest> sealRequest;
    if (sealed) {
      std::optional<seal::SecretBytes> passphrase = view_.AskPassphrase(PassphraseBoxKind::Seal);
      if (!passphrase) return;
      sealRequest =
          std::make_shared<const SealRequest>(SealRequest{std::move(*passphrase), sealCost_});
    }
    view_.SetSourceReadOnly(true);
    const auto run =
        TMyThread::Create({operations_, locks_, workspace_, resultWriting_, sealRequest});
    if (const std::optional<std::string> reason = NotStartedReason(run)) {
      view_.SetSourceReadOnly(false);
      view_.ShowCommandBox(
          BelowEachOther(kEncryptionNotStartedText, platform::PathToText(*reason)));
    }
  } else {
    view_.ShowCommandBox(std::u16string(kEmptySourceText));
  }
}

void MainWindowLogic::N7Click() {
  view_.ShowFolderChooser();
}

void MainWindowLogic::N8Click() {
  view_.ShowAboutBox(std::u16string(kAboutCaption), std::u16string(kAboutText));
}

}  // namespace yanzhou::forms
