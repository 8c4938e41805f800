#pragma once

#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

#include "decryption/decryption_locks.h"
#include "ui/qt/main_thread_operations.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou::ui {

// The folder chooser: the user walks to a result folder, which the chooser recognises by the
// names of its files, and 确定 starts its decryption. Not modal; hidden when closed. It belongs
// to the main window: it stays above it and out of the taskbar.
class TForm3 : public QWidget {
  Q_OBJECT

 public:
  // Runs FormCreate: the decryption locks. The chooser opens in the current folder and is
  // placed over `mainWindow` whenever it is shown.
  TForm3(std::shared_ptr<MainThreadOperations> operations, QWidget* mainWindow);
  // FormDestroy: lets go of the locks; workers that still run hold their own share.
  ~TForm3() override;

  // Shows the chooser, or brings it to the front if it is open already, minimised or not.
  void ShowChooser();

  // The folder the lists show.
  const QString& Directory() const { return directory_; }

  void FileListBox1Change();
  void Button1Click();
  void DirectoryListBox1DblClick(const QString& folder);
  void DriveComboBox1Change(const QString& root);

  // The result folder recognised last; empty until one is.
  QString DecryptFolder;

  QComboBox* DriveComboBox1 = nullptr;
  QTreeWidget* DirectoryListBox1 = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QPushButton* Button1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter on a directory entry enters it, as a double-click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut();
  // The lists follow a folder: the drive selector, the directory list, then the file list,
  // which makes the folder current and gives its change notification.
  void ShowFolder(const QString& folder);
  void FillDrives();
  void FillDirectories();
  void FillFiles();
  void EnterFolderLater(const QTreeWidgetItem& item);

  std::shared_ptr<WorkerOperations> operations_;
  std::shared_ptr<DecryptionLocks> locks_;
  QPointer<QWidget> mainWindow_;
  QString directory_;
  QHash<QString, QString> folderOfDrive_;
  bool filled_ = false;
};

}  // namespace yanzhou::ui
