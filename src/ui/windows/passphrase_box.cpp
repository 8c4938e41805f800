/*
 * Runs the modal box that asks for a passphrase. Ask builds a box, whose constructor creates the
 * window, its controls and their layout, then shows it and stays in RunModalLoop until closed_ is
 * set. OnMessage leads 确定 to Take, which either moves the accepted passphrase into taken_ or shows
 * a refusal and leaves the box open. Cancelling and closing set closed_ with taken_ still empty.
 * The handlers set that flag and do not destroy the window, so the other windows are enabled again
 * before the box goes.
 */
#include "ui/windows/passphrase_box.h"

#include "forms/form_texts.h"
#include "ui/windows/dpi.h"
#include "ui/windows/form_font.h"
#include "ui/windows/message_box.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
namespace {

constexpr wchar_t kClassName[] = L"YanzhouPassphraseBox";
constexpr UINT kShownMessage = WM_APP + 41;
constexpr COLORREF kMessageColour = RGB(0xB0, 0x00, 0x00);

// The layout at 96 pixels per inch.
constexpr int kMargin = 12;
constexpr int kLabelWidth = 96;
constexpr int kFieldWidth = 200;
constexpr int kFieldHeight = 21;
constexpr int kRowStep = 30;
constexpr int kMessageHeight = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
// 12 + 96 + 200 + 12 = 320.
constexpr int kClientWidth = kMargin + kLabelWidth + kFieldWidth + kMargin;

// Numbered well away from IDOK (1) and IDCANCEL (2), which the buttons use and OnMessage tests
// for.
enum ControlId : int { kPassphraseEdit = 301, kAgainEdit, kMessageLabel };

PassphraseBoxTestHook* activeHook = nullptr;

HWND NewField(HWND parent, int id) {
  return CreateControl(L"EDIT", L"", ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, parent, id,
                       WS_EX_CLIENTEDGE);
}

// Read straight into a text that is wiped when it goes: no other copy is left behind.
void ReadField(HWND field, forms::WipedText& text) {
  // A box with one field has no AgainEdit: its text then stays empty.
  if (field == nullptr) return;
  const int length = GetWindowTextLengthW(field);
  // One place more for the terminating null, which GetWindowTextW writes but does not count: 8
  // characters need 9 places, and the text is cut back to 8 below.
  text.Text().resize(static_cast<size_t>(length) + 1);
  const int read =
      GetWindowTextW(field, reinterpret_cast<wchar_t*>(text.Text().data()), length + 1);
  text.Text().resize(static_cast<size_t>(read));
}

}  // namespace

PassphraseBox::PassphraseBox(forms::PassphraseBoxKind kind, HWND owner)
    : kind_(kind), owner_(owner) {
  const forms::PassphraseBoxTexts texts = forms::PassphraseBoxTextsOf(kind);
  // Created without WS_VISIBLE: Ask shows the window once the controls are in place.
  CreateNative(kClassName, Wide(texts.caption).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
               WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, owner, nullptr);
  MarkAsDialog(Handle());
  CreateControls(texts);
  LayOut();
}

PassphraseBox::~PassphraseBox() {
  // Also covers a loop that ended on a request to quit, when neither button has emptied the
  // fields. Without a window there are no fields left to empty.
  if (Handle() != nullptr) ClearFields();
}

// In the tab order: the fields, 确定, 取消. A label stands before its field, which gives the
// field its name for a screen reader.
void PassphraseBox::CreateControls(const forms::PassphraseBoxTexts& texts) {
  passphraseLabel_ =
      CreateControl(L"STATIC", Wide(texts.passphraseLabel).c_str(), SS_NOPREFIX, Handle(), -1);
  PassphraseEdit = NewField(Handle(), kPassphraseEdit);
  // An empty label means a box with one field. AgainEdit then stays null, which LayOut, ReadField
  // and ClearFields test for.
  if (!texts.againLabel.empty()) {
    againLabel_ =
        CreateControl(L"STATIC", Wide(texts.againLabel).c_str(), SS_NOPREFIX, Handle(), -1);
    AgainEdit = NewField(Handle(), kAgainEdit);
  }
  MessageLabel = CreateControl(L"STATIC", L"", SS_NOPREFIX, Handle(), kMessageLabel);
  OkButton = CreateControl(L"BUTTON", Wide(forms::kOkCaption).c_str(),
                           BS_DEFPUSHBUTTON | WS_TABSTOP, Handle(), IDOK);
  CancelButton = CreateControl(L"BUTTON", Wide(forms::kCancelCaption).c_str(),
                               BS_PUSHBUTTON | WS_TABSTOP, Handle(), IDCANCEL);
}

// Works in units of 96 pixels per inch and hands the dpi on with each placing. With one field the
// message stands at 12 + 30 = 42, the buttons at 42 + 16 + 6 = 64, and the client area is 64 + 23
// + 12 = 99 high; a second field adds 30.
void PassphraseBox::LayOut() {
  const Dpi dpi = DpiOf(Handle());
  // Held in a member because the controls only borrow the font: it has to last as long as they use
  // it.
  font_ = FormFont(dpi);
  ApplyFont(Handle(), font_.get());
  int top = kMargin;
  const auto row = [&](HWND label, HWND field) {
    // 3 lower and 3 shorter than the field, so that both end at the same height.
    PlaceControl(label, dpi, kMargin, top + 3, kLabelWidth, kFieldHeight - 3);
    PlaceControl(field, dpi, kMargin + kLabelWidth, top, kFieldWidth, kFieldHeight);
    top += kRowStep;
  };
  row(passphraseLabel_, PassphraseEdit);
  if (AgainEdit != nullptr) row(againLabel_, AgainEdit);
  PlaceControl(MessageLabel, dpi, kMargin, top, kClientWidth - 2 * kMargin, kMessageHeight);
  top += kMessageHeight + kMargin / 2;
  const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
  PlaceControl(OkButton, dpi, cancelLeft - kButtonGap - kButtonWidth, top, kButtonWidth,
               kButtonHeight);
  PlaceControl(CancelButton, dpi, cancelLeft, top, kButtonWidth, kButtonHeight);
  const int clientHeight = top + kButtonHeight + kMargin;

  const SIZE size = WindowSizeForClient(Handle(), dpi, kClientWidth, clientHeight);
  // A change of dpi comes through here too, so the box is then centred anew.
  const POINT at = owner_ != nullptr ? CentredOver(owner_, size) : CentredOnScreen(Handle(), size);
  SetWindowPos(Handle(), nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PassphraseBox::Take() {
  forms::WipedText passphrase;
  forms::WipedText again;
  ReadField(PassphraseEdit, passphrase);
  ReadField(AgainEdit, again);
  forms::PassphraseTaking taking = forms::TakePassphrase(kind_, passphrase.View(), again.View());
  if (taking.refusal) {
    HWND field =
        taking.refusal->field == forms::PassphraseField::Again ? AgainEdit : PassphraseEdit;
    SetWindowTextW(MessageLabel, Wide(taking.refusal->text).c_str());
    // A screen reader says an alert whatever has the keyboard: the refusal is heard also where
    // the keyboard stays in the field it was in, which no focus event would tell.
    NotifyWinEvent(EVENT_SYSTEM_ALERT, MessageLabel, OBJID_CLIENT, CHILDID_SELF);
    // Only the field at fault is emptied; in a box with two fields the other keeps what was typed.
    SetWindowTextW(field, L"");
    SetFocus(field);
    return;
  }
  taken_ = std::move(taking.passphrase);
  ClearFields();
  // Set last: the loop looks at it once this message has been handled, and then ends.
  closed_ = true;
}

void PassphraseBox::ClearFields() {
  SetWindowTextW(PassphraseEdit, L"");
  if (AgainEdit != nullptr) SetWindowTextW(AgainEdit, L"");
}

LRESULT PassphraseBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The low word is the control's id. Notifications from the edit fields arrive here as well
      // and match neither id.
      if (LOWORD(wParam) == IDOK) Take();
      if (LOWORD(wParam) == IDCANCEL) {
        ClearFields();
        closed_ = true;
      }
      return 0;
    case WM_CLOSE:
      // Not passed on, since the default handling would destroy the window while the modal loop
      // still runs for it.
      ClearFields();
      closed_ = true;
      return 0;
    case WM_ACTIVATE:
      // The default handling, which would give the keyboard to the box window itself, is left out.
      focus_.Activated(Handle(), wParam);
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == MessageLabel) {
        const auto context = reinterpret_cast<HDC>(wParam);
        SetTextColor(context, kMessageColour);
        SetBkColor(context, GetSysColor(COLOR_BTNFACE));
        // A system brush, which belongs to Windows and must not be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_DPICHANGED:
      LayOut();
      return 0;
    case kShownMessage:
      PassphraseBoxTestHook::Shown(*this);
      return 0;
    default:
      break;
  }
  return NativeWindow::OnMessage(message, wParam, lParam);
}

std::optional<seal::SecretBytes> PassphraseBox::Ask(forms::PassphraseBoxKind kind, HWND owner,
                                                    HWND backTo) {
  PassphraseBox box(kind, owner);
  ShowWindow(box.Handle(), SW_SHOW);
  SetForegroundWindow(box.Handle());
  // Posted, not sent, so that the test hook runs from inside the modal loop, with the box already
  // shown.
  PostMessageW(box.Handle(), kShownMessage, 0, 0);
  RunModalLoop(box.Handle(), backTo != nullptr ? backTo : owner, [&box] { return box.closed_; });
  // Empty when the box was cancelled, and also when a request to quit ended the loop. The box
  // itself goes only on return, after RunModalLoop has given the activation back.
  return std::move(box.taken_);
}

PassphraseBoxTestHook::PassphraseBoxTestHook(std::function<void(PassphraseBox&)> shown)
    : shown_(std::move(shown)) {
  // The newest hook takes over; the one before it is not put back when this one goes.
  activeHook = this;
}

// A hook that a newer one replaced leaves that one in place.
PassphraseBoxTestHook::~PassphraseBoxTestHook() {
  if (activeHook == this) activeHook = nullptr;
}

void PassphraseBoxTestHook::Shown(PassphraseBox& box) {
  if (activeHook != nullptr && activeHook->shown_) activeHook->shown_(box);
}

}  // namespace yanzhou::ui
