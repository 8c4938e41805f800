#include "ui/windows/form1.h"

#include <commctrl.h>

#include "forms/form_layout.h"
#include "forms/form_texts.h"
#include "forms/splash_picture.h"
#include "platform/wide_text_windows.h"
#include "ui/windows/background.h"
#include "ui/windows/control_names.h"
#include "ui/windows/form_font.h"
#include "ui/windows/memo.h"
#include "ui/windows/memo_keys.h"
#include "ui/windows/message_box.h"
#include "ui/windows/passphrase_box.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
namespace {

constexpr wchar_t kClassName[] = L"YanzhouForm1";
namespace layout = forms::layout::form1;
constexpr RECT kImage1{layout::kImage1.left, layout::kImage1.top, layout::kImage1.Right(),
                       layout::kImage1.Bottom()};

// These ids share the low word of WM_COMMAND with the menu commands 105 to 109, so the two ranges
// must not overlap.
enum ControlId : int { kLabel1 = 201, kLabel2, kLabel3, kProgressBar1, kMemo2, kMemo1 };

HWND NewMemo(HWND parent, int id) {
  // No word wrap and no scroll bars: the text scrolls with the caret.
  HWND memo = CreateMemo(
      parent, id,
      ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_TABSTOP,
      WS_EX_CLIENTEDGE);
  // A limit of 0 means the largest the edit control allows, in place of its much smaller default.
  SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);  // the length is the encryption's to limit
  return memo;
}

HWND NewLabel(HWND parent, int id, std::u16string_view text) {
  return CreateControl(L"STATIC", Wide(text).c_str(), SS_LEFT | SS_NOPREFIX, parent, id);
}

// Win32's part of start-up: the picture window and its picture, the error box and the status
// line.
class StartUpOnWindows final : public forms::StartUpView {
 public:
  StartUpOnWindows(PictureWindow& customform1, HWND mainWindow, HWND label1,
                   std::wstring programFolder)
      : customform1_(customform1),
        mainWindow_(mainWindow),
        label1_(label1),
        programFolder_(std::move(programFolder)) {}

  void ShowPictureWindow() override { customform1_.Show(mainWindow_); }

  // An installed program started from its shortcut finds the picture installed beside it.
  std::optional<std::u16string> LoadPicture(const std::string& path) override {
    const std::wstring picture =
        forms::SplashPicturePath(platform::WideFromUtf8(path), programFolder_).wstring();
    if (const std::optional<std::wstring> failure = customform1_.Load(picture)) {
      return FromWide(*failure);
    }
    return std::nullopt;
  }

  void ShowErrorBox(const std::u16string& text) override {
    MessageBox::Error(mainWindow_, Wide(text));
  }

  void SetStatus(const std::u16string& text) override { SetGrowingLabelText(label1_, Wide(text)); }

 private:
  PictureWindow& customform1_;
  HWND mainWindow_;
  HWND label1_;
  std::wstring programFolder_;
};

}  // namespace

TForm1::TForm1(PictureWindow& customform1, std::function<void()> showChooser,
               std::wstring programFolder)
    : showChooser_(std::move(showChooser)) {
  CreateNative(kClassName, Wide(forms::kMainWindowCaption).c_str(),
               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0,
               nullptr, nullptr);
  BuildMenu();
  CreateControls();
  LayOut();
  workerControls_ = std::make_unique<WorkerControls>(
      WorkerControlWindows{Handle(), Memo1, Memo2, ProgressBar1, Label1});
  forms::MainWindowView& view = *this;
  logic_ = std::make_unique<forms::MainWindowLogic>(view, workerControls_->Operations());
  StartUpOnWindows startUp(customform1, Handle(), Label1, std::move(programFolder));
  logic_->FormCreate(startUp);
  PlaceWindow(CentredOnScreen(Handle(), WindowSizeForClient(Handle(), dpi_, layout::kClient)));
}

// A window still open (tests end that way) lets the workers go here; otherwise WM_DESTROY did.
TForm1::~TForm1() {
  if (Handle() != nullptr && workerControls_) workerControls_->Release();
}

void TForm1::Show() {
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  UpdateWindow(Handle());
}

// Each label is made just before the control it names, as the system's proxies look for it
// there: 解密串 before Memo2, 源串 before Memo1, and a hidden one before the progress bar. None
// of them overlap, so this order draws as the layout stacks them; the memos pass Tab on in the
// layout's order.
void TForm1::CreateControls() {
  Label1 = NewLabel(Handle(), kLabel1, forms::kLabel1Text);
  ProgressBar1 = CreateControl(PROGRESS_CLASSW, nullptr, 0, Handle(), kProgressBar1);
  NameForReaders(ProgressBar1, Wide(forms::kProgressBarName));
  SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, layout::kProgressMaximum);
  SendMessageW(ProgressBar1, PBM_SETSTEP, 1, 0);
  SendMessageW(ProgressBar1, PBM_SETPOS, 0, 0);
  Label3 = NewLabel(Handle(), kLabel3, forms::kLabel3Text);
  Memo2 = NewMemo(Handle(), kMemo2);
  Label2 = NewLabel(Handle(), kLabel2, forms::kLabel2Text);
  Memo1 = NewMemo(Handle(), kMemo1);
  for (size_t index = 0; index < layout::kTabOrder.size(); ++index) {
    const size_t next = (index + 1) % layout::kTabOrder.size();
    PassTabTo(Control(layout::kTabOrder[index]), Control(layout::kTabOrder[next]));
  }
}

// No keyboard shortcuts: the captions carry no accelerator.
void TForm1::BuildMenu() {
  MainMenu1 = CreateMenu();
  HMENU wen1 = CreatePopupMenu();
  AppendMenuW(wen1, MF_STRING, kN5, Wide(forms::kCloseCaption).c_str());
  HMENU N1 = CreatePopupMenu();
  // Both encryption commands start greyed and stay so until SetEncryptEnabled or
  // SetSealedEncryptEnabled turns them on.
  AppendMenuW(N1, MF_STRING | MF_GRAYED, kN6, Wide(forms::kEncryptCaption).c_str());
  AppendMenuW(N1, MF_STRING | MF_GRAYED, kSealedEncrypt,
              Wide(forms::kSealedEncryptCaption).c_str());
  AppendMenuW(N1, MF_STRING, kN7, Wide(forms::kDecryptCaption).c_str());
  HMENU N2 = CreatePopupMenu();
  AppendMenuW(N2, MF_STRING, kN8, Wide(forms::kAuthorCaption).c_str());
  // With MF_POPUP the id argument carries the submenu's handle. Attached submenus are destroyed
  // together with the menu that holds them.
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(wen1),
              Wide(forms::kFileMenuCaption).c_str());
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(N1),
              Wide(forms::kOperationMenuCaption).c_str());
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(N2),
              Wide(forms::kAboutMenuCaption).c_str());
  SetMenu(Handle(), MainMenu1);  // the window owns it from here on
}

void TForm1::LayOut() {
  dpi_ = DpiOf(Handle());
  font_ = FormFont(dpi_);
  ApplyFont(Handle(), font_.get());
  image1_ =
      BackgroundPicture(dpi_(kImage1.right - kImage1.left), dpi_(kImage1.bottom - kImage1.top));
  labelBrush_ =
      image1_ ? GdiObject<HBRUSH>(CreatePatternBrush(image1_.get())) : GdiObject<HBRUSH>();

  const SIZE label1 = LabelSize(Label1);
  SetWindowPos(Label1, nullptr, dpi_(layout::kLabel1.left), dpi_(layout::kLabel1.top), label1.cx,
               label1.cy, SWP_NOZORDER);
  PlaceControl(Label2, dpi_, layout::kLabel2);
  PlaceControl(Label3, dpi_, layout::kLabel3);
  PlaceControl(ProgressBar1, dpi_, layout::kProgressBar1);
  PlaceControl(Memo2, dpi_, layout::kMemo2);
  PlaceControl(Memo1, dpi_, layout::kMemo1);

  InvalidateRect(Handle(), nullptr, TRUE);
}

HWND TForm1::Control(forms::layout::form1::Control control) const {
  switch (control) {
    case layout::Control::Memo2:
      return Memo2;
    case layout::Control::Memo1:
      return Memo1;
  }
  return nullptr;
}

// Size and place in one step: a window manager may cut down a window that would, for a
// moment, stand partly off the screen.
void TForm1::PlaceWindow(POINT at) {
  const SIZE size = WindowSizeForClient(Handle(), dpi_, layout::kClient);
  SetWindowPos(Handle(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::PaintBackground(HDC context) {
  RECT client{};
  GetClientRect(Handle(), &client);
  // The colour goes under the picture because the picture does not reach everywhere: at 96 DPI it
  // ends at -16 + 476 = 460, 8 pixels above the bottom of the client area.
  FillRect(context, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (!image1_) return;
  const RECT image{dpi_(kImage1.left), dpi_(kImage1.top), dpi_(kImage1.right),
                   dpi_(kImage1.bottom)};
  DrawPicture(context, image1_.get(), image);
}

// The labels show the wood behind them: their background is the picture, lined up with it.
LRESULT TForm1::LabelColours(HDC context, HWND label) {
  SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(context, TRANSPARENT);
  if (!labelBrush_) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  const RECT at = RectInParent(label);
  // The origin is counted from the label's own corner. For Label2 at 168, 56 and 96 DPI it is -16
  // - 168 = -184 and -16 - 56 = -72, so the label's first pixel shows the picture's pixel 184, 72,
  // the same one the window would paint there.
  SetBrushOrgEx(context, dpi_(kImage1.left) - at.left, dpi_(kImage1.top) - at.top, nullptr);
  // The label paints with the brush but does not own it; labelBrush_ must outlive the painting.
  return reinterpret_cast<LRESULT>(labelBrush_.get());
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (workerControls_ && workerControls_->OnQueueMessage(message, wParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kN5:
          logic_->N5Click();
          return 0;
        case kN6:
          logic_->N6Click();
          return 0;
        case kSealedEncrypt:
          logic_->SealedEncryptClick();
          return 0;
        case kN7:
          logic_->N7Click();
          return 0;
        case kN8:
          logic_->N8Click();
          return 0;
        case kMemo1:
          if (HIWORD(wParam) == EN_CHANGE && logic_) logic_->Memo1Change();
          return 0;
        default:
          return 0;
      }
    case WM_ACTIVATE:
      focus_.Activated(Handle(), wParam);
      return 0;
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_CTLCOLORSTATIC: {
      const auto control = reinterpret_cast<HWND>(lParam);
      if (control == Label1 || control == Label2 || control == Label3) {
        return LabelColours(reinterpret_cast<HDC>(wParam), control);
      }
      break;
    }
    case WM_DPICHANGED: {
      LayOut();
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      PlaceWindow({suggested->left, suggested->top});
      return 0;
    }
    case WM_CLOSE:
      logic_->FormClose();
      DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      // Waiting workers go on without the window; the queue wakes it no more.
      workerControls_->Release();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return NativeWindow::OnMessage(message, wParam, lParam);
}

bool TForm1::SourceIsEmpty() {
  return GetWindowTextLengthW(Memo1) == 0;
}

void TForm1::SetSourceReadOnly(bool readOnly) {
  SendMessageW(Memo1, EM_SETREADONLY, readOnly, 0);
}

void TForm1::SetEncryptEnabled(bool enabled) {
  // MF_BYCOMMAND finds the item by its id inside the submenus, so the main menu's handle is
  // enough.
  EnableMenuItem(MainMenu1, kN6, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void TForm1::SetSealedEncryptEnabled(bool enabled) {
  EnableMenuItem(MainMenu1, kSealedEncrypt, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

std::optional<seal::SecretBytes> TForm1::AskPassphrase(forms::PassphraseBoxKind kind) {
  return PassphraseBox::Ask(kind, Handle());
}

void TForm1::ShowCommandBox(const std::u16string& text) {
  MessageBox::Command(Handle(), Wide(text));
}

void TForm1::ShowFolderChooser() {
  // Calling an empty std::function would throw.
  if (showChooser_) showChooser_();
}

void TForm1::ShowAboutBox(const std::u16string& caption, const std::u16string& text) {
  MessageBox::About(Wide(caption), Wide(text));
}

void TForm1::CloseWindow() {
  // Sent, not posted: the WM_CLOSE handler runs within this call, and the window is destroyed by
  // the time it returns.
  SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

}  // namespace yanzhou::ui
