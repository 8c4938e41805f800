#pragma once

#include <windows.h>

namespace yanzhou::ui {

// A top-level window of the program, tied to the object that handles its messages. The object
// owns the window: destroying the object destroys the window, and a window destroyed by
// Windows (its owner went) leaves the object without a handle.
class NativeWindow {
 public:
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  virtual ~NativeWindow();

  HWND Handle() const { return handle_; }

 protected:
  NativeWindow() = default;

  // Registers the class on first use, with the program's icon and the button-face background.
  void CreateNative(const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
                    HWND owner, HMENU menu);
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window has gone; the object may delete itself here.
  virtual void OnDestroyed() {}

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
};

// Creates a child control of a system class with the given id.
HWND CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, HWND parent, int id,
                   DWORD exStyle = 0);

// Windows that take the dialog keys (Tab between controls, Enter for the default button, Esc)
// through IsDialogMessage in the program's message loops.
void MarkAsDialog(HWND window);
// Gives a message to the dialog keys of its window, if that window takes them.
bool TranslateDialogKeys(MSG& message);

}  // namespace yanzhou::ui
