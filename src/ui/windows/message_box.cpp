#include "ui/windows/message_box.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "ui/windows/box_window.h"
#include "ui/windows/program_file.h"
#include "ui/windows/window_text.h"

namespace yanzhou::ui {
namespace {

MessageBoxTestHook* activeHook = nullptr;

// The window a box that has just closed gave the activation back to, and until when another
// window of the program declines the activation a window manager offers it instead.
struct HandOver {
  HWND owner = nullptr;
  DWORD until = 0;
};
HandOver handOver;
// Milliseconds: a window manager offers within a few; a user's own click on another window
// comes later.
constexpr DWORD kHandOverSpan = 500;

// Disables the program's other windows while a modal box is open, and enables them again,
// the same ones, when it closes.
class DisabledWindows {
 public:
  explicit DisabledWindows(HWND box) : box_(box) {
    EnumThreadWindows(GetCurrentThreadId(), &DisabledWindows::DisableOne,
                      reinterpret_cast<LPARAM>(this));
  }
  ~DisabledWindows() {
    for (HWND window : disabled_) {
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;

 private:
  static BOOL CALLBACK DisableOne(HWND window, LPARAM self) {
    auto* windows = reinterpret_cast<DisabledWindows*>(self);
    if (window != windows->box_ && IsWindowEnabled(window) && IsWindowVisible(window)) {
      EnableWindow(window, FALSE);
      windows->disabled_.push_back(window);
    }
    return TRUE;
  }

  HWND box_;
  std::vector<HWND> disabled_;
};

// A box owned by a window that does not exist or is not the program's would give the box a
// taskbar button of its own, or tie it to another program.
HWND OwnerOrNone(HWND owner) {
  if (owner == nullptr || !IsWindow(owner)) return nullptr;
  return GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId()
             ? GetAncestor(owner, GA_ROOT)
             : nullptr;
}

// As the box closes: the windows it held up take input again, and its owner is made active.
// A window manager whose focused window goes picks another one itself, and not necessarily
// the owner: it skips windows without a taskbar button, such as the chooser, and offers the
// main window. That one offer is declined (see DeclinesOfferedActivation), which leaves the
// keyboard with the owner.
void LetGo(std::unique_ptr<DisabledWindows>& disabled, HWND owner) {
  disabled.reset();
  if (owner == nullptr || !IsWindowVisible(owner)) return;
  SetForegroundWindow(owner);
  handOver = {owner, GetTickCount() + kHandOverSpan};
}

// Opens a box owned by `owner` and runs the message loop until it has been closed. A request
// to end the program, arriving meanwhile, closes the box and is handed on to the outer loop.
// The windows it disabled are enabled again as it closes, before it goes, so that the owner
// takes the activation back.
void ShowModal(const BoxWindow::Content& content, BoxKind kind, HWND owner) {
  auto closed = std::make_shared<bool>(false);
  auto disabled = std::make_shared<std::unique_ptr<DisabledWindows>>();
  owner = OwnerOrNone(owner);
  HWND box = BoxWindow::Open(
      content, owner, [closed] { *closed = true; }, [disabled, owner] { LetGo(*disabled, owner); });
  MessageBoxTestHook::Opened(box, kind, content.text);
  std::optional<WPARAM> quit;
  {
    *disabled = std::make_unique<DisabledWindows>(box);
    MSG message{};
    while (!*closed) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == 0) {
        quit = message.wParam;
        break;
      }
      if (got == -1) break;
      if (TranslateDialogKeys(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    disabled->reset();
    if (!*closed) DestroyWindow(box);
  }
  if (quit) PostQuitMessage(static_cast<int>(*quit));
}

}  // namespace

void RunModalLoop(HWND window, HWND backTo, const std::function<bool()>& closed) {
  backTo = OwnerOrNone(backTo);
  std::unique_ptr<DisabledWindows> disabled = std::make_unique<DisabledWindows>(window);
  std::optional<WPARAM> quit;
  MSG message{};
  while (!closed()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      quit = message.wParam;
      break;
    }
    if (got == -1) break;
    if (TranslateDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  LetGo(disabled, backTo);
  if (quit) PostQuitMessage(static_cast<int>(*quit));
}

bool DeclinesOfferedActivation(HWND window) {
  const HandOver& pending = handOver;
  return pending.owner != nullptr && pending.owner != window && IsWindow(pending.owner) &&
         IsWindowVisible(pending.owner) && static_cast<LONG>(GetTickCount() - pending.until) < 0;
}

std::wstring TitleOfProgramFile(std::wstring_view programFilePath) {
  return Wide(forms::TitleOfProgramFile(std::filesystem::path(programFilePath)));
}

std::wstring ApplicationTitle() {
  return TitleOfProgramFile(ProgramFile());
}

void MessageBox::Command(HWND owner, const std::wstring& text) {
  ShowModal({ApplicationTitle(), text, false}, BoxKind::Command, owner);
}

HWND MessageBox::Worker(HWND owner, const std::wstring& text, std::function<void()> closed) {
  HWND box = BoxWindow::Open({ApplicationTitle(), text, false}, owner, std::move(closed));
  MessageBoxTestHook::Opened(box, BoxKind::Worker, text);
  return box;
}

void MessageBox::About(const std::wstring& caption, const std::wstring& text) {
  HWND box = BoxWindow::Open({caption, text, false}, nullptr, nullptr);
  MessageBoxTestHook::Opened(box, BoxKind::About, text);
}

void MessageBox::Error(HWND owner, const std::wstring& text) {
  ShowModal({ApplicationTitle(), text, true}, BoxKind::Error, owner);
}

MessageBoxTestHook::MessageBoxTestHook() {
  activeHook = this;
}

MessageBoxTestHook::~MessageBoxTestHook() {
  activeHook = nullptr;
  for (const Box& box : record_.Boxes()) {
    if (IsWindow(box.window)) DestroyWindow(box.window);
  }
}

void MessageBoxTestHook::Opened(HWND box, BoxKind kind, const std::wstring& text) {
  if (activeHook != nullptr) activeHook->pending_.push_back({box, kind, text});
}

// The box tells the hook once the message loop runs again after it opened, which for a modal
// box is inside its own loop: the box is on the screen when it is recorded and answered.
void MessageBoxTestHook::Shown(HWND box) {
  MessageBoxTestHook* hook = activeHook;
  if (hook == nullptr) return;
  const auto pending = std::find_if(hook->pending_.begin(), hook->pending_.end(),
                                    [box](const Pending& each) { return each.window == box; });
  if (pending == hook->pending_.end()) return;
  wchar_t caption[256] = {};
  GetWindowTextW(box, caption, 256);
  const bool ownerDisabled = hook->watched_ != nullptr && !IsWindowEnabled(hook->watched_);
  Box shown{pending->kind, caption, pending->text, box, GetWindow(box, GW_OWNER), ownerDisabled};
  hook->pending_.erase(pending);
  hook->record_.Record(std::move(shown));
}

bool MessageBoxTestHook::IsOpen(const Box& box) const {
  return IsWindow(box.window) && IsWindowVisible(box.window);
}

void MessageBoxTestHook::PressOk(const Box& box) {
  PostMessageW(box.window, WM_COMMAND, IDOK, 0);
}

}  // namespace yanzhou::ui
