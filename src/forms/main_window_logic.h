#pragma once

#include <memory>
#include <optional>
#include <string>

#include "encryption/encryption_locks.h"
#include "encryption/result_writing_gate.h"
#include "forms/passphrase_entry.h"
#include "seal/seal_crypto.h"
#include "seal/sealed_file.h"
#include "seal/secret_bytes.h"
#include "workeroperations/worker_operations.h"
#include "workspace/workspace.h"

namespace yanzhou::forms {

// The main window as its commands see it. Called on the main thread only.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // Whether Memo1 holds no text at all (a line break or a space is text).
  virtual bool SourceIsEmpty() = 0;
  virtual void SetSourceReadOnly(bool readOnly) = 0;
  // The Encrypt command N6.
  virtual void SetEncryptEnabled(bool enabled) = 0;
  // The sealed encryption command 口令加密….
  virtual void SetSealedEncryptEnabled(bool enabled) = 0;
  // The passphrase box, modal for the program's windows and owned by the main window; it
  // takes nothing that TakePassphrase refuses. Nothing when the user cancelled.
  virtual std::optional<seal::SecretBytes> AskPassphrase(PassphraseBoxKind kind) = 0;
  // A command's message box: the text, one OK button, the program's title as caption, modal
  // for the program's windows. Returns when it has been closed.
  virtual void ShowCommandBox(const std::u16string& text) = 0;
  // Shows the folder chooser without blocking, or brings it to the front if it is open.
  virtual void ShowFolderChooser() = 0;
  // A plain system box with no owner window, which blocks nothing.
  virtual void ShowAboutBox(const std::u16string& caption, const std::u16string& text) = 0;
  // Closes the main window, which ends the program.
  virtual void CloseWindow() = 0;
};

// The toolkit parts of the main window's creation. Called on the main thread only.
class StartUpView {
 public:
  virtual ~StartUpView() = default;

  // Shows the borderless picture window customform1, 320 × 240, centred on the screen.
  virtual void ShowPictureWindow() = 0;
  // Puts the picture control img1 into the picture window, loads the picture file into it
  // stretched to its size, and repaints the window. On failure, the text of the platform's
  // error box for the failed load.
  virtual std::optional<std::u16string> LoadPicture(const std::string& path) = 0;
  // The platform's error box; returns when it has been closed.
  virtual void ShowErrorBox(const std::u16string& text) = 0;
  // Label1's text.
  virtual void SetStatus(const std::u16string& text) = 0;
};

// The main window's state and commands: the encryption locks, the workspace record and the
// worker operations that encryptions report through. A front end forwards the user's actions
// here and shows what this says through its view.
class MainWindowLogic {
 public:
  // Creates the encryption locks, first of all. `view` must outlive this object;
  // `operations` are what encryption workers report through.
  MainWindowLogic(MainWindowView& view, std::shared_ptr<WorkerOperations> operations);
  // FormDestroy: lets go of the locks; workers that still run hold their own share.
  ~MainWindowLogic();
  MainWindowLogic(const MainWindowLogic&) = delete;
  MainWindowLogic& operator=(const MainWindowLogic&) = delete;

  // The creation of the main window: the picture window, the current directory read once,
  // the picture "picture/hy.bmp" below it (a picture that cannot be loaded is reported in the
  // error box and start-up goes on, so that encryption is not refused for want of a picture),
  // then the workspace folders, whose outcome goes into Label1. Anything else that fails is
  // reported in the error box, and the window still opens.
  void FormCreate(StartUpView& startUp);
  // The main window closes: lets go of the workspace record (running workers keep theirs);
  // no encryption starts a result folder from now on, and one that is being written is
  // finished before this returns, so the program never ends in the middle of a folder.
  void FormClose();

  // Memo1's text changed: N6 and 口令加密… are enabled exactly while Memo1 holds text.
  void Memo1Change();
  // 关闭软件.
  void N5Click();
  // 加密: with a ready workspace and a text, makes Memo1 read-only and starts an encryption,
  // which reads the text itself; otherwise says why not, and where the workspace failed.
  // Returns at once; a run that cannot be started leaves Memo1 editable and says why.
  void N6Click();
  // 口令加密…: as 加密, with the passphrase asked for once the workspace and the text are
  // there; the run seals its result folder with it. Cancelling the box starts nothing.
  void SealedEncryptClick();
  // 解密: the folder chooser.
  void N7Click();
  // 作者: the About box.
  void N8Click();

  // What workers report through; the folder chooser starts decryptions with it.
  const std::shared_ptr<WorkerOperations>& Operations() const { return operations_; }
  // Empty until the workspace is ready, and again once the window has closed.
  const std::shared_ptr<const TCreateFileDirFlagObj>& Workspace() const { return workspace_; }
  // What a new seal costs: seal::kSealCost, unless a test wants its folders sealed cheaply.
  void SetSealCost(const seal::Argon2Cost& cost) { sealCost_ = cost; }

 private:
  // 加密's steps, with or without a seal.
  void Encrypt(bool sealed);

  MainWindowView& view_;
  std::shared_ptr<WorkerOperations> operations_;
  std::shared_ptr<EncryptionLocks> locks_;
  std::shared_ptr<ResultWritingGate> resultWriting_;
  std::shared_ptr<const TCreateFileDirFlagObj> workspace_;
  // Why there is no workspace, told below the Encrypt command's box: what failed and where.
  std::u16string workspaceFailure_;
  seal::Argon2Cost sealCost_ = seal::kSealCost;
};

}  // namespace yanzhou::forms
