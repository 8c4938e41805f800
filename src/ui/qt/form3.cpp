#include "ui/qt/form3.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "forms/form_texts.h"
#include "ui/qt/form_font.h"
#include "ui/qt/memo_text.h"
#include "ui/qt/message_box.h"
#include "ui/qt/passphrase_box.h"
#include "ui/qt/taskbar.h"

namespace yanzhou::ui {
namespace {

constexpr int kPathRole = Qt::UserRole;

// A window of its own with the usual title-bar buttons, which the window manager keeps above
// the main window: X11 window managers learn a window's owner only for a dialog.
constexpr Qt::WindowFlags kChooserFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

QTreeWidgetItem* FolderItem(const forms::ListedFolder& folder, QStyle::StandardPixmap icon,
                            const QWidget& list) {
  auto* item = new QTreeWidgetItem(QStringList{FromPath(folder.name)});
  item->setData(0, kPathRole, FromPath(folder.path));
  item->setIcon(0, list.style()->standardIcon(icon));
  return item;
}

}  // namespace

TForm3::TForm3(std::shared_ptr<WorkerOperations> operations, QWidget* mainWindow)
    : QWidget(mainWindow, kChooserFlags),
      model_(std::make_unique<forms::FolderChooserModel>(
          static_cast<forms::FolderChooserView&>(*this), std::move(operations))),
      mainWindow_(mainWindow) {
  LayOut();
}

TForm3::~TForm3() = default;

void TForm3::LayOut() {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(FromU16(forms::kChooserCaption));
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
  Button1 = new QPushButton(FromU16(forms::kOkCaption), this);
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

QString TForm3::Directory() const {
  return FromPath(model_->Directory());
}

QString TForm3::DecryptFolder() const {
  return FromPath(model_->DecryptFolder);
}

QString TForm3::SealedDecryptFolder() const {
  return FromPath(model_->SealedDecryptFolder);
}

void TForm3::DirectoryListBox1DblClick(const QString& folder) {
  model_->DirectoryListBox1DblClick(ToPath(folder));
}

void TForm3::DriveComboBox1Change(const QString& root) {
  model_->DriveComboBox1Change(ToPath(root));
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
  QMetaObject::invokeMethod(
      this, [this] { model_->FormShow(); }, Qt::QueuedConnection);
}

void TForm3::ShowListing() {
  FillDrives();
  FillDirectories();
  FillFiles();
}

void TForm3::FillDrives() {
  const QSignalBlocker quiet(DriveComboBox1);
  DriveComboBox1->clear();
  int current = -1;
  for (const std::string& drive : model_->Drives()) {
    if (drive == model_->CurrentDrive()) current = DriveComboBox1->count();
    DriveComboBox1->addItem(FromPath(drive), FromPath(drive));
  }
  DriveComboBox1->setCurrentIndex(current);
}

// The folder's ancestors from the root down, each inside the one above, then its sub-folders.
void TForm3::FillDirectories() {
  DirectoryListBox1->clear();
  QTreeWidgetItem* parent = nullptr;
  for (const forms::ListedFolder& folder : model_->FolderChain()) {
    QTreeWidgetItem* item = FolderItem(folder, QStyle::SP_DirOpenIcon, *DirectoryListBox1);
    if (parent == nullptr) {
      DirectoryListBox1->addTopLevelItem(item);
    } else {
      parent->addChild(item);
    }
    parent = item;
  }
  if (parent == nullptr) return;
  for (const forms::ListedFolder& folder : model_->SubFolders()) {
    parent->addChild(FolderItem(folder, QStyle::SP_DirIcon, *DirectoryListBox1));
  }
  DirectoryListBox1->expandAll();
  DirectoryListBox1->setCurrentItem(parent);
}

void TForm3::FillFiles() {
  const QSignalBlocker quiet(FileListBox1);
  FileListBox1->clear();
  for (const std::string& name : model_->Files()) FileListBox1->addItem(FromPath(name));
}

void TForm3::ShowCommandBox(const std::u16string& text) {
  MessageBox::Command(FromU16(text), this);
}

void TForm3::CloseChooser() {
  close();
}

// Owned by the main window and centred over it, as the box of 口令加密… is.
std::optional<seal::SecretBytes> TForm3::AskPassphrase(forms::PassphraseBoxKind kind) {
  return PassphraseBox::Ask(kind, mainWindow_ != nullptr ? mainWindow_.data() : this);
}

}  // namespace yanzhou::ui
