#include "ui/qt/form3.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <mutex>

#include "forms/form_layout.h"
#include "forms/form_texts.h"
#include "ui/qt/form_font.h"
#include "ui/qt/message_box.h"
#include "ui/qt/passphrase_box.h"
#include "ui/qt/qt_strings.h"
#include "ui/qt/taskbar.h"
#include "ui/qt/window_place.h"

namespace yanzhou::ui {
namespace {

namespace layout = forms::layout::form3;

constexpr int kPathRole = Qt::UserRole;

// A window of its own with the usual title-bar buttons, which the window manager keeps above
// the main window: X11 window managers learn a window's owner only for a dialog.
constexpr Qt::WindowFlags kChooserFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

QTreeWidgetItem* FolderItem(const forms::ListedFolder& folder, const QIcon& icon) {
  auto* item = new QTreeWidgetItem(QStringList{FromPath(folder.name)});
  item->setData(0, kPathRole, FromPath(folder.path));
  item->setIcon(0, icon);
  return item;
}

// A screen reader announces a window by its role: the chooser is a dialog of the main window's,
// which a plain widget does not say of itself.
QAccessibleInterface* ChooserFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(TForm3::staticMetaObject.className())) return nullptr;
  auto* chooser = qobject_cast<TForm3*>(object);
  return chooser != nullptr ? new QAccessibleWidget(chooser, QAccessible::Dialog) : nullptr;
}

}  // namespace

TForm3::TForm3(std::shared_ptr<WorkerOperations> operations, QWidget* mainWindow)
    : QWidget(mainWindow, kChooserFlags), mainWindow_(mainWindow) {
  static std::once_flag factoryInstalled;
  std::call_once(factoryInstalled, [] { QAccessible::installFactory(&ChooserFactory); });
  LayOut();
  model_ = std::make_unique<forms::FolderChooserModel>(
      static_cast<forms::FolderChooserView&>(*this), std::move(operations));
}

TForm3::~TForm3() = default;

void TForm3::LayOut() {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(FromU16(forms::kChooserCaption));
  setFont(FormFont());
  resize(ToQSize(layout::kClient));

  DirectoryListBox1 = new QTreeWidget(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setAccessibleName(FromU16(forms::kFolderListName));
  DirectoryListBox1->setGeometry(ToQRect(layout::kDirectoryListBox1));
  DirectoryListBox1->setHeaderHidden(true);
  // Hidden, the header still reaches screen readers: its column reads as the list's name, not
  // as Qt's "1".
  DirectoryListBox1->setHeaderLabel(FromU16(forms::kFolderListName));
  DirectoryListBox1->setRootIsDecorated(false);
  DirectoryListBox1->setItemsExpandable(false);
  DirectoryListBox1->setExpandsOnDoubleClick(false);
  // Each level is moved right by drawing, so an entry's text is the folder's name alone and
  // typing its first letters finds it.
  DirectoryListBox1->setIndentation(10);
  // Rows of one height are laid out without measuring each of a large folder's entries.
  DirectoryListBox1->setUniformRowHeights(true);
  // Looked up once: the style's lookup costs milliseconds, and a folder may hold thousands.
  folderIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
  openFolderIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  // Qt names a drop-down list on Linux by the entry it shows, so what the list is for goes
  // to its description there too.
  DriveComboBox1->setAccessibleName(FromU16(forms::kDriveListName));
  DriveComboBox1->setAccessibleDescription(FromU16(forms::kDriveListName));
  DriveComboBox1->setGeometry(ToQRect(layout::kDriveComboBox1));
  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  FileListBox1->setAccessibleName(FromU16(forms::kFileListName));
  FileListBox1->setGeometry(ToQRect(layout::kFileListBox1));
  FileListBox1->setUniformItemSizes(true);
  Button1 = new QPushButton(FromU16(forms::kOkCaption), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(ToQRect(layout::kButton1));
  for (size_t index = 0; index + 1 < layout::kTabOrder.size(); ++index) {
    setTabOrder(Control(layout::kTabOrder[index]), Control(layout::kTabOrder[index + 1]));
  }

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

QWidget* TForm3::Control(forms::layout::form3::Control control) const {
  switch (control) {
    case layout::Control::DirectoryListBox1:
      return DirectoryListBox1;
    case layout::Control::DriveComboBox1:
      return DriveComboBox1;
    case layout::Control::FileListBox1:
      return FileListBox1;
    case layout::Control::Button1:
      return Button1;
  }
  return nullptr;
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
    PlaceWhollyOnScreen(*this, mainWindow_->frameGeometry(),
                        mainWindow_->screen()->availableGeometry());
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// The lists are filled when the chooser is shown, the first time with the starting folder,
// later afresh with the folder shown; the file list's notification comes once the window is
// on the screen.
void TForm3::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  KeepOutOfTaskbar(*this);
  QMetaObject::invokeMethod(
      this, [this] { model_->FormShow(); }, Qt::QueuedConnection);
}

void TForm3::ShowListing() {
  FillDrives();
  FillDirectories();
  const QSignalBlocker quiet(FileListBox1);
  FileListBox1->clear();
}

void TForm3::AddListedEntries(std::span<const forms::ListedFolder> folders,
                              std::span<const std::string> files) {
  if (shownFolder_ != nullptr && !folders.empty()) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(folders.size()));
    for (const forms::ListedFolder& folder : folders) {
      items.append(FolderItem(folder, folderIcon_));
    }
    shownFolder_->addChildren(items);
  }
  if (!files.empty()) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(files.size()));
    for (const std::string& name : files) names.append(FromPath(name));
    const QSignalBlocker quiet(FileListBox1);
    FileListBox1->addItems(names);
  }
}

// Called on the listing's thread: the call is queued for the chooser's thread.
void TForm3::WakeForListing() {
  QMetaObject::invokeMethod(
      this, [this] { model_->ListingArrived(); }, Qt::QueuedConnection);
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
  // The drop-down list marks the current drive only once it has been opened; a screen reader
  // reads the closed list too, and finds the drive shown selected there.
  if (current >= 0) {
    DriveComboBox1->view()->selectionModel()->select(DriveComboBox1->model()->index(current, 0),
                                                     QItemSelectionModel::ClearAndSelect);
  }
}

// The folder's ancestors from the root down, each inside the one above; its sub-folders
// follow as they are listed.
void TForm3::FillDirectories() {
  DirectoryListBox1->clear();
  shownFolder_ = nullptr;
  // The chooser has no label for the folder it shows: a screen reader finds its whole path as
  // the folder list's description.
  DirectoryListBox1->setAccessibleDescription(Directory());
  QTreeWidgetItem* parent = nullptr;
  for (const forms::ListedFolder& folder : model_->FolderChain()) {
    QTreeWidgetItem* item = FolderItem(folder, openFolderIcon_);
    if (parent == nullptr) {
      DirectoryListBox1->addTopLevelItem(item);
    } else {
      parent->addChild(item);
    }
    parent = item;
  }
  if (parent == nullptr) return;
  DirectoryListBox1->expandAll();
  DirectoryListBox1->setCurrentItem(parent);
  shownFolder_ = parent;
}

void TForm3::ShowCommandBox(const std::u16string& text) {
  MessageBox::Command(FromU16(text), this);
}

void TForm3::CloseChooser() {
  close();
}

// Owned by the main window and centred over it, as the box of 口令加密… is. The window manager
// gives the keyboard back to the box's owner; it belongs to the chooser, which stays open when
// the box is cancelled.
std::optional<seal::SecretBytes> TForm3::AskPassphrase(forms::PassphraseBoxKind kind) {
  std::optional<seal::SecretBytes> passphrase =
      PassphraseBox::Ask(kind, mainWindow_ != nullptr ? mainWindow_.data() : this);
  activateWindow();
  return passphrase;
}

}  // namespace yanzhou::ui
