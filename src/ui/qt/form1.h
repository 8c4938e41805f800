#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <memory>

#include "forms/form_layout.h"
#include "forms/main_window_logic.h"
#include "ui/qt/memo.h"
#include "ui/qt/progress_bar.h"
#include "ui/qt/worker_controls.h"

namespace yanzhou::ui {

class ApplicationObject;

// The main window: the source text, the decrypted text, the status line, the progress bar and
// the menu with the program's commands. It shows what the main window's logic says and
// forwards the user's commands to it; workers report on its controls through the worker
// operations.
class TForm1 : public QMainWindow, private forms::MainWindowView {
  Q_OBJECT

 public:
  // Runs FormCreate: the encryption locks, the picture window, the workspace folders.
  explicit TForm1(ApplicationObject& application);
  // FormDestroy: workers waiting on the window go on without it; the locks go with the
  // logic, and workers that still run hold their own share.
  ~TForm1() override;

  // What workers report through; the folder chooser starts decryptions with it.
  std::shared_ptr<WorkerOperations> Operations() const { return logic_->Operations(); }
  const std::shared_ptr<const TCreateFileDirFlagObj>& Workspace() const {
    return logic_->Workspace();
  }
  // What a new seal costs; tests seal cheaply.
  void SetSealCost(const seal::Argon2Cost& cost) { logic_->SetSealCost(cost); }

  void Memo1Change() { logic_->Memo1Change(); }
  void N5Click() { logic_->N5Click(); }
  void N6Click() { logic_->N6Click(); }
  void SealedEncryptClick() { logic_->SealedEncryptClick(); }
  void N7Click() { logic_->N7Click(); }
  void N8Click() { logic_->N8Click(); }

  // The layout's controls, back to front, and the menu.
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  ProgressBar* ProgressBar1 = nullptr;
  Memo* Memo2 = nullptr;
  Memo* Memo1 = nullptr;
  QMenu* wen1 = nullptr;
  QAction* N5 = nullptr;
  QMenu* N1 = nullptr;
  QAction* N6 = nullptr;
  QAction* SealedEncrypt = nullptr;  // 口令加密…
  QAction* N7 = nullptr;
  QMenu* N2 = nullptr;
  QAction* N8 = nullptr;

 signals:
  // Decrypt was chosen: the folder chooser is to be shown and brought to the front.
  void FolderChooserWanted();
  // The window has closed, which ends the program.
  void Closed();

 protected:
  // FormClose: lets go of the workspace record.
  void closeEvent(QCloseEvent* event) override;

 private:
  void LayOut();
  // The widget that stands for a control of the layout.
  QWidget* Control(forms::layout::form1::Control control) const;
  void BuildMenu();
  void FormCreate(ApplicationObject& application);

  bool SourceIsEmpty() override;
  void SetSourceReadOnly(bool readOnly) override;
  void SetEncryptEnabled(bool enabled) override;
  void SetSealedEncryptEnabled(bool enabled) override;
  std::optional<seal::SecretBytes> AskPassphrase(forms::PassphraseBoxKind kind) override;
  void ShowCommandBox(const std::u16string& text) override;
  void ShowFolderChooser() override;
  void ShowAboutBox(const std::u16string& caption, const std::u16string& text) override;
  void CloseWindow() override;

  std::unique_ptr<WorkerControls> workerControls_;
  std::unique_ptr<forms::MainWindowLogic> logic_;
};

}  // namespace yanzhou::ui
