#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "ui/windows/dpi.h"
#include "ui/windows/message_box.h"
#include "ui/windows/start_up.h"

namespace yanzhou::ui::testing {

using yanzhou::testing::ScopedCurrentDirectory;
using yanzhou::testing::TempFolder;

// Runs the message loop, as the program's loop does, until `done` holds. It waits for
// messages, never for time; the limit is far beyond any run and only keeps a broken test from
// hanging. False if it was reached.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done);
// The same with a limit of its own, for a state that a failing program never reaches.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Presses and releases a key as the keyboard does, through the system's input queue, to
// whichever window has the focus; with Shift or Ctrl held.
void PressKey(WORD key, bool shift = false, bool control = false);

// Runs the message loop until every worker has ended.
[[nodiscard]] bool WaitForWorkers();

// How many times the loop has been asked to end (WM_QUIT) since the process started.
int QuitRequests();

// Types a text into a memo as the edit control takes it, over what it held.
void TypeInto(HWND memo, const std::wstring& text);
// Chooses a menu item as the menu does, and runs the loop until the command has run.
void ChooseIn(HWND window, MenuCommand command);
bool IsEnabledIn(HMENU menu, MenuCommand command);

// Copies the repository's sample picture to picture\hy.bmp in a folder.
void PutPictureInto(const TempFolder& folder);

// A control's or window's text.
std::wstring TextOf(HWND window);
// A control's rectangle in its parent's client area.
RECT RectInParent(HWND control);

// Where the layout puts a control, in pixels at 96 dots per inch.
struct Place {
  const char* name;
  HWND control;
  forms::layout::Rect place;
};
// Every control stands at its place, scaled by the window's DPI.
void ExpectPlaces(const Dpi& dpi, std::span<const Place> places);

// A test in a fresh current folder holding the sample picture, with every message box
// recorded and answered. Teardown answers what is still open, lets the workers end and
// destroys the windows.
class WinUiTest : public ::testing::Test {
 protected:
  void SetUp() override { PutPictureInto(folder_); }
  void TearDown() override;

  std::string Here() const;
  ProgramWindows& Start();
  TForm1& Form1() { return windows_->Form1(); }
  TForm3& Form3() { return windows_->Form3(); }

  void TypeSource(const std::wstring& text) { TypeInto(Form1().Memo1, text); }
  void Choose(MenuCommand command) { ChooseIn(Form1().Handle(), command); }
  bool Enabled(MenuCommand command) { return IsEnabledIn(Form1().MainMenu1, command); }
  // Encrypts with the engine alone in the current folder's workspace; the result folder.
  std::string EncryptedFolder(const std::u16string& text);
  // Double-clicks a folder of the chooser's directory list and waits until it is shown.
  void EnterFolder(const std::string& folder);
  // Walks the chooser from where it stands to `folder`, one double-click per level.
  void WalkInto(const std::string& folder);
  // Clicks an entry of a list box as the mouse does.
  void ClickItem(HWND list, int index, bool twice);

  std::vector<std::wstring> Texts() const { return boxes_.Texts(); }

  TempFolder folder_;
  ScopedCurrentDirectory current_{folder_.Path()};
  MessageBoxTestHook boxes_;
  std::unique_ptr<ProgramWindows> windows_;
};

}  // namespace yanzhou::ui::testing
