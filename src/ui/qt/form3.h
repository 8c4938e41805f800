#pragma once

#include <QComboBox>
#include <QIcon>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <memory>
#include <span>
#include <string>

#include "forms/folder_chooser_model.h"
#include "forms/form_layout.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou::ui {

// The folder chooser: the user walks to a result folder, which the chooser recognises by the
// names of its files, and 确定 starts its decryption. Not modal; hidden when closed. Its lists
// show what the chooser's model holds, and the user's actions go to the model. It belongs to
// the main window: it stays above it and out of the taskbar.
class TForm3 : public QWidget, private forms::FolderChooserView {
  Q_OBJECT

 public:
  // Runs FormCreate: the decryption locks. The chooser opens in the current folder and is
  // placed over `mainWindow` whenever it is shown.
  TForm3(std::shared_ptr<WorkerOperations> operations, QWidget* mainWindow);
  // FormDestroy: lets go of the locks; workers that still run hold their own share.
  ~TForm3() override;

  // Shows the chooser, or brings it to the front if it is open already, minimised or not.
  void ShowChooser();

  // The folder the lists show.
  QString Directory() const;
  // The result folder recognised last; empty until one is.
  QString DecryptFolder() const;
  // Whether a folder is still being read or the lists are still being filled.
  bool Listing() const { return model_->Listing(); }
  // The sealed folder that 确定 opens, while it is the one recognised last.
  QString SealedDecryptFolder() const;

  void FileListBox1Change() { model_->FileListBox1Change(); }
  void Button1Click() { model_->Button1Click(); }
  void DirectoryListBox1DblClick(const QString& folder);
  void DriveComboBox1Change(const QString& root);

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
  // The widget that stands for a control of the layout.
  QWidget* Control(forms::layout::form3::Control control) const;
  void FillDrives();
  void FillDirectories();
  void EnterFolderLater(const QTreeWidgetItem& item);

  void ShowListing() override;
  void AddListedEntries(std::span<const forms::ListedFolder> folders,
                        std::span<const std::string> files) override;
  void WakeForListing() override;
  void FinishListing() override {}
  void ShowCommandBox(const std::u16string& text) override;
  void CloseChooser() override;
  std::optional<seal::SecretBytes> AskPassphrase(forms::PassphraseBoxKind kind) override;

  QPointer<QWidget> mainWindow_;
  QIcon folderIcon_;
  QIcon openFolderIcon_;
  QTreeWidgetItem* shownFolder_ = nullptr;  // the directory list's entry of the folder shown
  // Last: it goes first, so that no listing reaches the lists while they go.
  std::unique_ptr<forms::FolderChooserModel> model_;
};

}  // namespace yanzhou::ui
