#include "ui/windows/form3.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "forms/form_layout.h"
#include "forms/form_texts.h"
#include "platform/wide_text_windows.h"
#include "ui/windows/control_names.h"
#include "ui/windows/form_font.h"
#include "ui/windows/message_box.h"
#include "ui/windows/passphrase_box.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
namespace {

namespace layout = forms::layout::form3;
constexpr int kDriveListHeight = 200;  // the drop-down part of the drive selector
constexpr wchar_t kIndent[] = L"  ";   // what each level of the directory list is indented by
constexpr UINT kShownMessage = WM_APP + 2;
constexpr UINT kEnterMessage = WM_APP + 3;
constexpr UINT kListingMessage = WM_APP + 4;
constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kListingTimer = 1;

// Button1 answers its own clicks only; Enter and Esc elsewhere in the window start nothing.
enum ControlId : int { kDirectoryListBox1 = 301, kDriveComboBox1, kFileListBox1, kButton1 };

// Enter in the directory list enters the selected folder, as a double-click does.
LRESULT CALLBACK DirectoryKeys(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR chooser) {
  switch (message) {
    case WM_GETDLGCODE:
      if (lParam != 0 && reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN) {
        return DLGC_WANTALLKEYS;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        PostMessageW(reinterpret_cast<HWND>(chooser), kEnterMessage,
                     static_cast<WPARAM>(SendMessageW(list, LB_GETCURSEL, 0, 0)), 0);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, DirectoryKeys, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

void AddItem(HWND list, const std::string& text, LPARAM level = 0) {
  const auto index = SendMessageW(list, LB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(platform::WideFromUtf8(text).c_str()));
  SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), level);
}

// A directory entry drawn as the list would draw it, moved right by its level: the entry's
// text is the folder's name alone, so that typing a letter finds it.
void DrawDirectoryItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const auto length = SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
  std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
  SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.size() - 1);
  SIZE indent{};
  GetTextExtentPoint32W(item.hDC, kIndent, 2, &indent);
  RECT area = item.rcItem;
  area.left += indent.cx * static_cast<LONG>(item.itemData) + 1;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace

TForm3::TForm3(std::shared_ptr<WorkerOperations> operations, HWND mainWindow)
    : mainWindow_(mainWindow) {
  CreateNative(kChooserClassName, Wide(forms::kChooserCaption).c_str(),
               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, mainWindow, nullptr);
  MarkAsDialog(Handle());
  // Created in the tab order: the directory list first.
  DirectoryListBox1 = CreateControl(L"LISTBOX", nullptr,
                                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                                        LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                                    Handle(), kDirectoryListBox1, WS_EX_CLIENTEDGE);
  DriveComboBox1 = CreateControl(L"COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                                 Handle(), kDriveComboBox1);
  FileListBox1 = CreateControl(L"LISTBOX", nullptr,
                               LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                               Handle(), kFileListBox1, WS_EX_CLIENTEDGE);
  Button1 = CreateControl(L"BUTTON", Wide(forms::kOkCaption).c_str(), BS_PUSHBUTTON | WS_TABSTOP,
                          Handle(), kButton1);
  directoryListName_ = NameForReaders(DirectoryListBox1, Wide(forms::kFolderListName));
  driveListName_ = NameForReaders(DriveComboBox1, Wide(forms::kDriveListName));
  fileListName_ = NameForReaders(FileListBox1, Wide(forms::kFileListName));
  SetWindowSubclass(DirectoryListBox1, DirectoryKeys, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(Handle()));
  LayOut();
  forms::FolderChooserView& view = *this;
  model_ = std::make_unique<forms::FolderChooserModel>(view, std::move(operations));
}

TForm3::~TForm3() = default;

void TForm3::LayOut() {
  dpi_ = DpiOf(Handle());
  font_ = FormFont(dpi_);
  ApplyFont(Handle(), font_.get());
  OrderForTab();
  PlaceControl(DirectoryListBox1, dpi_, layout::kDirectoryListBox1);
  forms::layout::Rect drive = layout::kDriveComboBox1;
  drive.height += kDriveListHeight;
  PlaceControl(DriveComboBox1, dpi_, drive);
  // The selection field's height is set apart from the drop-down list's.
  SendMessageW(DriveComboBox1, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
               dpi_(layout::kDriveComboBox1.height) - 6);
  PlaceControl(FileListBox1, dpi_, layout::kFileListBox1);
  SendMessageW(FileListBox1, LB_SETITEMHEIGHT, 0, dpi_(layout::kListItemHeight));
  // The directory list draws its entries itself, in the same height as the file list's.
  SendMessageW(DirectoryListBox1, LB_SETITEMHEIGHT, 0, dpi_(layout::kListItemHeight));
  PlaceControl(Button1, dpi_, layout::kButton1);
}

HWND TForm3::Control(forms::layout::form3::Control control) const {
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

HWND TForm3::ReaderLabel(forms::layout::form3::Control control) const {
  switch (control) {
    case layout::Control::DirectoryListBox1:
      return directoryListName_;
    case layout::Control::DriveComboBox1:
      return driveListName_;
    case layout::Control::FileListBox1:
      return fileListName_;
    case layout::Control::Button1:
      return nullptr;
  }
  return nullptr;
}

// Tab and Shift+Tab follow the controls' order among the window's children; each list's
// hidden label stays just before it, where it names the list.
void TForm3::OrderForTab() {
  HWND previous = HWND_TOP;
  for (const layout::Control control : layout::kTabOrder) {
    if (HWND label = ReaderLabel(control)) {
      SetWindowPos(label, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      previous = label;
    }
    HWND window = Control(control);
    SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = window;
  }
}

void TForm3::ShowChooser() {
  if (!IsWindowVisible(Handle())) {
    focus_.Forget();  // a fresh showing starts in the directory list
    const SIZE size = WindowSizeForClient(Handle(), dpi_, layout::kClient);
    const POINT at = CentredOver(mainWindow_, size);
    SetWindowPos(Handle(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(Handle(), SW_SHOW);
  BringWindowToTop(Handle());
  SetForegroundWindow(Handle());
  // The model hears of the showing once the window is on the screen.
  PostMessageW(Handle(), kShownMessage, 0, 0);
}

void TForm3::ShowListing() {
  SendMessageW(DriveComboBox1, CB_RESETCONTENT, 0, 0);
  const std::vector<std::string>& drives = model_->Drives();
  for (size_t index = 0; index < drives.size(); ++index) {
    SendMessageW(DriveComboBox1, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(platform::WideFromUtf8(drives[index]).c_str()));
    if (drives[index] == model_->CurrentDrive()) {
      SendMessageW(DriveComboBox1, CB_SETCURSEL, index, 0);
    }
  }

  // The chain from the root down, each level indented under the one above; the folder's
  // sub-folders follow one level further in as they are listed, and the lists are drawn
  // when they are complete.
  SendMessageW(DirectoryListBox1, WM_SETREDRAW, FALSE, 0);
  directoryListHeld_ = true;
  SendMessageW(DirectoryListBox1, LB_RESETCONTENT, 0, 0);
  listedFolders_.clear();
  LPARAM level = 0;
  for (const forms::ListedFolder& folder : model_->FolderChain()) {
    AddItem(DirectoryListBox1, folder.name, level++);
    listedFolders_.push_back(folder.path);
  }
  subFolderLevel_ = level;
  // Room for every entry at once: grown an entry at a time, the list copies itself over and
  // over.
  SendMessageW(DirectoryListBox1, LB_INITSTORAGE,
               listedFolders_.size() + model_->SubFolders().size(), 0);
  SendMessageW(DirectoryListBox1, LB_SETCURSEL, listedFolders_.size() - 1, 0);

  SendMessageW(FileListBox1, WM_SETREDRAW, FALSE, 0);
  SendMessageW(FileListBox1, LB_RESETCONTENT, 0, 0);
  SendMessageW(FileListBox1, LB_INITSTORAGE, model_->Files().size(), 0);
}

// The lists are drawn once, when they are complete: a list that is drawn while it grows goes
// to the screen for every entry added, and turning its drawing on and off costs as much.
// Sub-folders come before files, so the directory list is complete when the first files come
// and is drawn then, in a turn apart from the file list's: drawn together, a big folder's two
// lists held the window twice as long.
void TForm3::AddListedEntries(std::span<const forms::ListedFolder> folders,
                              std::span<const std::string> files) {
  for (const forms::ListedFolder& folder : folders) {
    AddItem(DirectoryListBox1, folder.name, subFolderLevel_);
    listedFolders_.push_back(folder.path);
  }
  if (!files.empty()) ReleaseDirectoryList();
  for (const std::string& name : files) AddItem(FileListBox1, name);
}

void TForm3::FinishListing() {
  ReleaseDirectoryList();
  DrawComplete(FileListBox1);
}

void TForm3::ReleaseDirectoryList() {
  if (std::exchange(directoryListHeld_, false)) DrawComplete(DirectoryListBox1);
}

void TForm3::DrawComplete(HWND list) {
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// From a listing's thread a message brings the wake-up to the chooser's thread. On the
// chooser's own thread it is a further batch of entries, which waits for a timer: a posted
// message goes before input and painting, and Wine reads the display's events only when no
// message waits, so a chain of posted batches would hold the window up until the last one.
void TForm3::WakeForListing() {
  if (GetWindowThreadProcessId(Handle(), nullptr) == GetCurrentThreadId()) {
    SetTimer(Handle(), kListingTimer, USER_TIMER_MINIMUM, nullptr);
  } else {
    PostMessageW(Handle(), kListingMessage, 0, 0);
  }
}

// Owned by the main window and centred over it, as the box of 口令加密… is; the keyboard comes
// back to the chooser, which stays open when the box is cancelled.
std::optional<seal::SecretBytes> TForm3::AskPassphrase(forms::PassphraseBoxKind kind) {
  return PassphraseBox::Ask(kind, mainWindow_, Handle());
}

void TForm3::ShowCommandBox(const std::u16string& text) {
  MessageBox::Command(Handle(), Wide(text));
}

void TForm3::CloseChooser() {
  ShowWindow(Handle(), SW_HIDE);
}

void TForm3::EnterListedFolder(int index) {
  if (index < 0 || static_cast<size_t>(index) >= listedFolders_.size()) return;
  const std::string folder = listedFolders_[static_cast<size_t>(index)];
  model_->DirectoryListBox1DblClick(folder);
}

void TForm3::OnCommand(int id, int notification) {
  if (id == kButton1 && notification == BN_CLICKED) {
    model_->Button1Click();
  } else if (id == kFileListBox1 && notification == LBN_SELCHANGE) {
    model_->FileListBox1Change();
  } else if (id == kDirectoryListBox1 && notification == LBN_DBLCLK) {
    // Entering refills the list that was double-clicked, so it waits until the list is done.
    PostMessageW(Handle(), kEnterMessage,
                 static_cast<WPARAM>(SendMessageW(DirectoryListBox1, LB_GETCURSEL, 0, 0)), 0);
  } else if (id == kDriveComboBox1 && notification == CBN_SELCHANGE) {
    const auto index = SendMessageW(DriveComboBox1, CB_GETCURSEL, 0, 0);
    const std::vector<std::string>& drives = model_->Drives();
    if (index >= 0 && static_cast<size_t>(index) < drives.size()) {
      const std::string drive = drives[static_cast<size_t>(index)];
      model_->DriveComboBox1Change(drive);
    }
  }
}

LRESULT TForm3::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      focus_.Activated(Handle(), wParam);
      return 0;
    case WM_DRAWITEM:
      if (wParam == kDirectoryListBox1) {
        DrawDirectoryItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case kShownMessage:
      model_->FormShow();
      return 0;
    case kEnterMessage:
      EnterListedFolder(static_cast<int>(wParam));
      return 0;
    case WM_TIMER:
      if (wParam != kListingTimer) break;
      KillTimer(Handle(), kListingTimer);
      if (model_ != nullptr) model_->ListingArrived();
      return 0;
    case kListingMessage:
      if (model_ != nullptr) model_->ListingArrived();
      return 0;
    case WM_CLOSE:
      CloseChooser();
      return 0;
    case WM_DPICHANGED: {
      LayOut();
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      break;
  }
  return NativeWindow::OnMessage(message, wParam, lParam);
}

}  // namespace yanzhou::ui
