// Where the program's windows stand: wholly on the screen that shows them, or from its work
// area's top-left corner where the scaled window is larger, so the title bar stays in reach.
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

using PlacementTest = WinUiTest;

RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// Along each axis: inside the work area where the window fits it, else from its start.
void ExpectWhollyOnScreen(HWND window, const char* which) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const RECT work = WorkAreaOf(window);
  const bool fitsAcross = frame.right - frame.left <= work.right - work.left;
  const bool fitsDown = frame.bottom - frame.top <= work.bottom - work.top;
  if (fitsAcross) {
    EXPECT_GE(frame.left, work.left) << which;
    EXPECT_LE(frame.right, work.right) << which;
  } else {
    EXPECT_EQ(frame.left, work.left) << which;
  }
  if (fitsDown) {
    EXPECT_GE(frame.top, work.top) << which;
    EXPECT_LE(frame.bottom, work.bottom) << which;
  } else {
    EXPECT_EQ(frame.top, work.top) << which;
  }
}

void OpenChooser(HWND mainWindow, const TForm3& chooser) {
  ChooseIn(mainWindow, kN7);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(chooser.Handle()) != FALSE; }));
}

TEST_F(PlacementTest, TheWindowsStandWhollyOnTheScreen) {
  Start();
  ExpectWhollyOnScreen(Form1().Handle(), "main window");
  OpenChooser(Form1().Handle(), Form3());
  ExpectWhollyOnScreen(Form3().Handle(), "chooser");
}

// Centred over a main window dragged into the screen's bottom-right corner, the chooser
// would hang off both edges; it is pulled back onto the screen instead.
TEST_F(PlacementTest, TheChooserStaysOnTheScreenBesideAMainWindowInACorner) {
  Start();
  const RECT work = WorkAreaOf(Form1().Handle());
  RECT frame{};
  GetWindowRect(Form1().Handle(), &frame);
  SetWindowPos(Form1().Handle(), nullptr, work.right - (frame.right - frame.left) / 3,
               work.bottom - (frame.bottom - frame.top) / 3, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  OpenChooser(Form1().Handle(), Form3());
  ExpectWhollyOnScreen(Form3().Handle(), "chooser");
}

}  // namespace
}  // namespace yanzhou::ui::testing
