/*
 * Ties each window handle to a C++ object and routes its messages there. CreateNative passes the
 * object along with the creation call, Procedure stores it in the window's user data at
 * WM_NCCREATE, and later messages go through it to the virtual OnMessage. The link is cut from
 * whichever side goes first, the object or the window. A window property marks those that take
 * dialog keys, which the message loops ask about through TranslateDialogKeys.
 */
#include "ui/windows/window_class.h"

#include <cstdio>
#include <exception>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "platform/text.h"
#include "resource_ids.h"
#include "ui/windows/message_box.h"
#include "ui/windows/window_text.h"
#include "workeroperations/run_outcome.h"

namespace yanzhou::ui {
namespace {

constexpr wchar_t kDialogProperty[] = L"yanzhou.dialog";

void RegisterOnce(const wchar_t* className, WNDPROC procedure) {
  static std::set<std::wstring> registered;
  // A name already in the set has been registered, so later windows of the same class skip the
  // rest.
  if (!registered.insert(className).second) return;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_YANZHOU));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  // Windows takes a system colour as a class brush in the form of its index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
}

// Showing the box can itself throw, for instance when memory is short, and nothing may escape from
// here into Procedure's callers.
void TellUnforeseenFailure(const std::u16string& text) noexcept {
  try {
    MessageBox::Error(GetActiveWindow(), Wide(text));
  } catch (...) {
    std::fputs("yanzhou: a failure could not even be shown in a box\n", stderr);
  }
}

}  // namespace

NativeWindow::~NativeWindow() {
  if (handle_ != nullptr) {
    // The link is cut before the window goes, so the messages DestroyWindow sends get the default
    // answer instead of reaching an object whose derived part is already gone. OnDestroyed is not
    // called on this path.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(std::exchange(handle_, nullptr));
  }
}

void NativeWindow::CreateNative(const wchar_t* className, const wchar_t* caption, DWORD style,
                                DWORD exStyle, HWND owner, HMENU menu) {
  RegisterOnce(className, &NativeWindow::Procedure);
  CreateWindowExW(exStyle, className, caption, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, owner, menu, GetModuleHandleW(nullptr), this);
}

LRESULT NativeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK NativeWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* object =
        static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    object->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  auto* object = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is tied yet.
  if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // The window's last message. The handle is cleared first, so a destructor run from OnDestroyed
  // does not destroy the window again. OnDestroyed comes last because the object may delete itself
  // there; after it only the local result is used.
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kDialogProperty);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    object->handle_ = nullptr;
    const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
    object->OnDestroyed();
    return result;
  }
  if (message == WM_MOUSEACTIVATE && DeclinesOfferedActivation(window)) {
    return MA_NOACTIVATE;
  }
  // The last line: nothing may unwind through the system's frames. An error that no handler
  // foresaw is told in a box, and the message gets the system's default answer.
  try {
    return object->OnMessage(message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    TellUnforeseenFailure(std::u16string(kOutOfMemoryText));
  } catch (const std::exception& error) {
    TellUnforeseenFailure(platform::PathToText(error.what()));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, HWND parent, int id,
                   DWORD exStyle) {
  // For a child window the menu argument carries the control's id. The size is zero until the
  // caller places the control.
  return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

void MarkAsDialog(HWND window) {
  SetPropW(window, kDialogProperty, reinterpret_cast<HANDLE>(1));
}

bool TranslateDialogKeys(MSG& message) {
  // GA_ROOT follows parents, not owners, so a control in an owned box leads to that box and not to
  // the main window. Thread messages have no window and are left to the caller. True means the
  // message has been dealt with and must not be dispatched again.
  HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  return root != nullptr && GetPropW(root, kDialogProperty) != nullptr &&
         IsDialogMessageW(root, &message);
}

}  // namespace yanzhou::ui
