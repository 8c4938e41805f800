#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <memory>

#include "encryption/encryption_locks.h"
#include "ui/qt/main_thread_operations.h"
#include "ui/qt/memo.h"
#include "ui/qt/progress_bar.h"
#include "workspace/workspace.h"

namespace yanzhou::ui {

class ApplicationObject;

// The main window: the source text, the decrypted text, the status line, the progress bar and
// the menu with the program's commands. Workers report on its controls through the worker
// operations; the commands use the controls directly.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Runs FormCreate: the encryption locks, the picture window, the workspace folders.
  explicit TForm1(ApplicationObject& application);
  // FormDestroy: lets go of the locks and of the controls that workers report on.
  ~TForm1() override;

  // What workers report through; the folder chooser starts decryptions with it.
  std::shared_ptr<WorkerOperations> Operations() const { return operations_; }
  const std::shared_ptr<const TCreateFileDirFlagObj>& Workspace() const { return workspace_; }

  void Memo1Change();
  void N5Click();
  void N6Click();
  void N7Click();
  void N8Click();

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
  void BuildMenu();
  void FormCreate(ApplicationObject& application);

  std::shared_ptr<EncryptionLocks> locks_;
  std::shared_ptr<const TCreateFileDirFlagObj> workspace_;
  std::shared_ptr<MainThreadOperations> operations_;
};

}  // namespace yanzhou::ui
