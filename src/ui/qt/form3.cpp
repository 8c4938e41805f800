#include "ui/qt/form3.h"

#include <QDir>
#include <QKeyEvent>
#include <QShowEvent>

#include "decryption/decryption_thread.h"
#include "resultfolder/result_folder.h"
#include "ui/qt/chooser_operations.h"
#include "ui/qt/folder_listing.h"
#include "ui/qt/form_font.h"
#include "ui/qt/memo_text.h"
#include "ui/qt/message_box.h"
#include "ui/qt/taskbar.h"

namespace yanzhou::ui {
namespace {

constexpr int kPathRole = Qt::UserRole;

// A window of its own with the usual title-bar buttons, which the window manager keeps above
// the main window: X11 window managers learn a window's owner only for a dialog.
constexpr Qt::WindowFlags kChooserFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

QTreeWidgetItem* FolderItem(const QString& name, const QString& path, QStyle::StandardPixmap icon,
                            const QWidget& list) {
  auto* item = new QTreeWidgetItem(QStringList{name});
  item->setData(0, kPathRole, path);
  item->setIcon(0, list.style()->standardIcon(icon));
  return item;
}

}  // namespace

TForm3::TForm3(std::shared_ptr<MainThreadOperations> operations, QWidget* mainWindow)
    : QWidget(mainWindow, kChooserFlags),
      operations_(std::make_shared<ChooserOperations>(std::move(operations), this)),
      locks_(std::make_shared<DecryptionLocks>()),
      mainWindow_(mainWindow),
      directory_(QDir::currentPath()) {
  LayOut();
}

TForm3::~TForm3() {
  locks_.reset();
}

void TForm3::LayOut() {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("请选择解密文件夹"));
  setFont(FormFont());
  resize(458, 267);

  DirectoryListBox1 = new QTreeWidget(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setGeometry(16, 33, 273, 177);
  DirectoryListBox1->setHeaderHidden(true);
  DirectoryListBox1->setRootIsDecorated(false);
  DirectoryListBox1->setItemsExpandable(false);
  DirectoryListBox1->setExpandsOnDoubleClick(false);
  DirectoryListBox1->setIndentation(10);
  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DriveComboBox1->setGeometry(16, 8, 273, 19);
  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  FileListBox1->setGeometry(295, 8, 146, 202);
  Button1 = new QPushButton(QStringLiteral("确定"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(190, 226, 75, 25);
  setTabOrder(DirectoryListBox1, DriveComboBox1);
  setTabOrder(DriveComboBox1, FileListBox1);
  setTabOrder(FileListBox1, Button1);

  connect(DirectoryListBox1, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { EnterFolderLater(*item); });
  DirectoryListBox1->installEventFilter(this);
  connect(DriveComboBox1, &QComboBox::activated, this,
          [this](int index) { DriveComboBox1Change(DriveComboBox1->itemData(index).toString()); });
  // Only the user's choice of a file counts, not an entry that became current because the
  // focus moved into the list; that one is not selected.
  connect(FileListBox1, &QListWidget::itemSelectionChanged, this, [this] {
    if (!FileListBox1->selectedItems().isEmpty()) FileListBox1Change();
  });
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

// Entering a folder refills the list that was double-clicked, so it waits until the list has
// finished with the click or key.
void TForm3::EnterFolderLater(const QTreeWidgetItem& item) {
  QMetaObject::invokeMethod(
      this,
      [this, folder = item.data(0, kPathRole).toString()] { DirectoryListBox1DblClick(folder); },
      Qt::QueuedConnection);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DirectoryListBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    QTreeWidgetItem* item = DirectoryListBox1->currentItem();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && item != nullptr) {
      EnterFolderLater(*item);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm3::ShowChooser() {
  if (!isVisible() && mainWindow_ != nullptr) {
    move(mainWindow_->geometry().center() - rect().center());
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// The lists are filled when the chooser is first shown; its file list's notification comes
// once the window is on the screen.
void TForm3::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  KeepOutOfTaskbar(*this);
  if (std::exchange(filled_, true)) return;
  QMetaObject::invokeMethod(
      this, [this] { ShowFolder(directory_); }, Qt::QueuedConnection);
}

void TForm3::ShowFolder(const QString& folder) {
  directory_ = folder;
  FillDrives();
  FillDirectories();
  FillFiles();
  FileListBox1Change();
}

void TForm3::FillDrives() {
  const QStringList roots = VolumeRoots();
  const QString root = VolumeRootOf(directory_, roots);
  folderOfDrive_.insert(root, directory_);
  const QSignalBlocker quiet(DriveComboBox1);
  DriveComboBox1->clear();
  for (const QString& drive : roots) DriveComboBox1->addItem(drive, drive);
  DriveComboBox1->setCurrentIndex(static_cast<int>(roots.indexOf(root)));
}

// The folder's ancestors from the root down, each inside the one above, then its sub-folders.
void TForm3::FillDirectories() {
  DirectoryListBox1->clear();
  QTreeWidgetItem* parent = nullptr;
  for (const QString& path : FolderChain(directory_)) {
    const QString name = parent == nullptr ? path : QDir(path).dirName();
    QTreeWidgetItem* item = FolderItem(name, path, QStyle::SP_DirOpenIcon, *DirectoryListBox1);
    if (parent == nullptr) {
      DirectoryListBox1->addTopLevelItem(item);
    } else {
      parent->addChild(item);
    }
    parent = item;
  }
  for (const QString& name : SubFolderNames(directory_)) {
    parent->addChild(
        FolderItem(name, SubFolderPath(directory_, name), QStyle::SP_DirIcon, *DirectoryListBox1));
  }
  DirectoryListBox1->expandAll();
  DirectoryListBox1->setCurrentItem(parent);
}

void TForm3::FillFiles() {
  QDir::setCurrent(directory_);
  const QSignalBlocker quiet(FileListBox1);
  FileListBox1->clear();
  FileListBox1->addItems(OrdinaryFileNames(directory_));
}

void TForm3::FileListBox1Change() {
  QString text;
  for (int row = 0; row < FileListBox1->count(); ++row) {
    text += FileListBox1->item(row)->text() + QStringLiteral("\r\n");
  }
  if (!NamesResultFolder(text)) return;
  MessageBox::Command(QStringLiteral("你打开了加密文件存放目录，请点击确定解密。"), this);
  DecryptFolder = directory_;
}

// Every press starts a further worker on its own copy of the paths.
void TForm3::Button1Click() {
  TMyThreadDecode::Create({operations_, locks_}, FilePathsOf(ToPath(DecryptFolder)));
  close();
}

void TForm3::DirectoryListBox1DblClick(const QString& folder) {
  ShowFolder(folder);
}

void TForm3::DriveComboBox1Change(const QString& root) {
  ShowFolder(folderOfDrive_.value(root, root));
}

}  // namespace yanzhou::ui
