#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/box_test_record.h"
#include "forms/message_box_rules.h"

namespace yanzhou::ui {

// Whether a window should decline the activation that the window manager offers it (Wine
// asks with WM_MOUSEACTIVATE on the caption), because a box has just closed and given the
// activation back to another window of the program (the window manager may offer more than
// once, so every offer in the moment after the box closed is declined).
bool DeclinesOfferedActivation(HWND window);

// Runs the message loop for a modal window of the program until `closed` holds: every other
// window of the program is disabled meanwhile, and enabled again, with the activation given
// to `backTo`, before the caller destroys the window. A request to end
// the program, arriving meanwhile, ends the loop and is handed on to the outer loop.
void RunModalLoop(HWND window, HWND backTo, const std::function<bool()>& closed);

// The caption of the program's boxes: the program file's name up to its first dot.
std::wstring ApplicationTitle();
std::wstring TitleOfProgramFile(std::wstring_view programFilePath);

using forms::BoxKind;

// Every message box of the program opens here, so that tests can see and answer them. Each
// box has the given text and one 确定 button and opens centred on the screen.
class MessageBox {
 public:
  // Returns when the box has been closed; meanwhile every other window of the program is
  // disabled. The box is owned by `owner`, the window whose command opened it, which gets
  // the activation back when it closes.
  static void Command(HWND owner, const std::wstring& text);
  // Returns at once; the box stays above `owner` and disables nothing. `closed` runs on the
  // main thread when it has been closed, also when its owner goes first.
  static HWND Worker(HWND owner, const std::wstring& text, std::function<void()> closed);
  static void About(const std::wstring& caption, const std::wstring& text);
  // Modal like Command, with the error icon.
  static void Error(HWND owner, const std::wstring& text);
};

// While one exists, every box is recorded once it is on the screen and answered at once,
// unless the test holds modeless boxes open to answer them itself. Main thread only. On
// destruction it closes every box still open.
// A box as the test hook recorded it.
struct RecordedBox {
  BoxKind kind;
  std::wstring caption;  // as the window shows it
  std::wstring text;
  HWND window;
  HWND owner;
  bool ownerDisabled;  // whether the main window took no input while the box was shown
};

class MessageBoxTestHook final : private forms::BoxTestRecord<RecordedBox>::Screen {
 public:
  using Box = RecordedBox;

  MessageBoxTestHook();
  ~MessageBoxTestHook();
  MessageBoxTestHook(const MessageBoxTestHook&) = delete;
  MessageBoxTestHook& operator=(const MessageBoxTestHook&) = delete;

  // Worker and About boxes stay open until answered. Modal boxes are always answered, since
  // the code that opened them waits for them.
  void HoldModelessBoxes(bool hold) { record_.HoldModelessBoxes(hold); }
  // Leaves modal boxes too to the test, which answers them from the keyboard in WhenShown.
  void LeaveModalBoxesOpen(bool leave) { record_.LeaveModalBoxesOpen(leave); }
  // Runs when a box is on the screen, before it is answered.
  void WhenShown(std::function<void(const Box&)> look) { record_.WhenShown(std::move(look)); }
  // The window whose enabled state each box records (the main window).
  void WatchWindow(HWND window) { watched_ = window; }

  const std::vector<Box>& Boxes() const { return record_.Boxes(); }
  std::vector<std::wstring> Texts() const { return record_.Texts(); }
  std::vector<std::wstring> OpenTexts() const { return record_.OpenTexts(); }
  // Presses 确定 of the open box with this text. False if there is none.
  bool Answer(const std::wstring& text) { return record_.Answer(text); }
  void AnswerAll() { record_.AnswerAll(); }

  // Used by MessageBox and the box window.
  static void Opened(HWND box, BoxKind kind, const std::wstring& text);
  static void Shown(HWND box);

 private:
  struct Pending {
    HWND window;
    BoxKind kind;
    std::wstring text;
  };

  bool IsOpen(const Box& box) const override;
  void PressOk(const Box& box) override;

  HWND watched_ = nullptr;
  std::vector<Pending> pending_;
  forms::BoxTestRecord<Box> record_{*this};
};

}  // namespace yanzhou::ui
