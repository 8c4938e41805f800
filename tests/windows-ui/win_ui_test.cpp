/*
 * Drives the program's real windows from a test by queueing or sending them messages and running a
 * message loop on the test's own thread. PumpUntil is the centre: starting, choosing a command,
 * entering a folder and waiting for workers all go through it with a condition to reach. Start
 * must come before whatever uses the forms, since they live in windows_, and TearDown lets the
 * workers end before it destroys them.
 */
#include "win_ui_test.h"

#include <chrono>
#include <filesystem>

#include "encryption/encryption_thread.h"
#include "platform/paths.h"
#include "platform/wide_text_windows.h"
#include "support/recording_operations.h"
#include "ui/windows/window_text.h"
#include "workeroperations/detached_worker.h"
#include "workspace/workspace.h"

namespace yanzhou::ui::testing {

namespace {

// Raised only by PumpUntil and not reset between tests, so a test compares the count before and
// after.
int quitRequests = 0;

}  // namespace

int QuitRequests() {
  return quitRequests;
}

bool PumpUntil(const std::function<bool()>& done) {
  return PumpUntil(done, std::chrono::minutes(2));
}

// Modifiers go down before the key and up after it: with both held the order is Ctrl, Shift, key
// down, key up, Shift, Ctrl. One SendInput call keeps other input from falling between them.
void PressKey(WORD key, bool shift, bool control) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD code, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (control) add(VK_CONTROL, false);
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  if (control) add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The condition is tested before any message is taken, so one that already holds returns at once.
// The limit is looked at only between rounds, so a slow handler can overrun it.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds wait) {
  const auto limit = std::chrono::steady_clock::now() + wait;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    // Wakes for a message, or now and then to look at `done` again (a worker ending posts
    // nothing to this thread).
    MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {  // the program would end here; tests go on
        ++quitRequests;
        continue;
      }
      // A message used up as a dialog key must not be dispatched too, or the control would receive
      // it as well.
      if (TranslateDialogKeys(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

bool WaitForWorkers() {
  return PumpUntil([] { return RunningWorkerCount() == 0; });
}

std::wstring TextOf(HWND window) {
  return WindowText(window);
}

RECT RectInParent(HWND control) {
  RECT area{};
  GetWindowRect(control, &area);
  // A RECT is laid out as two POINTs, hence the count of 2; the null source window means screen
  // coordinates.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
  return area;
}

void ExpectPlaces(const Dpi& dpi, std::span<const Place> places) {
  for (const Place& place : places) {
    const RECT at = RectInParent(place.control);
    EXPECT_EQ(at.left, dpi(place.place.left)) << place.name;
    EXPECT_EQ(at.top, dpi(place.place.top)) << place.name;
    EXPECT_EQ(at.right - at.left, dpi(place.place.width)) << place.name;
    EXPECT_EQ(at.bottom - at.top, dpi(place.place.height)) << place.name;
  }
}

void WinUiTest::TearDown() {
  boxes_.HoldModelessBoxes(false);
  boxes_.AnswerAll();
  EXPECT_TRUE(WaitForWorkers());
  windows_.reset();
  (void)PumpUntil([] { return true; });
}

std::string WinUiTest::Here() const {
  return platform::CurrentDirectory();
}

void PutPictureInto(const TempFolder& folder) {
  std::filesystem::create_directory(folder / "picture");
  std::filesystem::copy_file(YANZHOU_SAMPLE_PICTURE,
                             platform::JoinPath(folder / "picture", "hy.bmp"));
}

ProgramWindows& WinUiTest::Start() {
  windows_ = std::make_unique<ProgramWindows>();
  boxes_.WatchWindow(windows_->Form1().Handle());
  windows_->Form1().Show();
  EXPECT_TRUE(PumpUntil([] { return true; }));
  return *windows_;
}

void TypeInto(HWND memo, const std::wstring& text) {
  SetFocus(memo);
  // 0 to -1 selects the whole text, so the replacement overwrites it rather than being inserted.
  SendMessageW(memo, EM_SETSEL, 0, -1);
  SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// The command runs as the menu runs it: a WM_COMMAND through the message loop. A modal box
// that it opens runs its own loop, which the hook answers.
void ChooseIn(HWND window, MenuCommand command) {
  bool handled = false;
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  MSG message{};
  EXPECT_TRUE(PumpUntil([&] {
    // The posted command is still queued at the first look, so the loop goes on and dispatches it.
    // Dispatching returns only after the handler has, so an empty queue at the next look means the
    // command has run.
    handled = handled || !PeekMessageW(&message, window, WM_COMMAND, WM_COMMAND, PM_NOREMOVE);
    return handled;
  }));
}

bool IsEnabledIn(HMENU menu, MenuCommand command) {
  // For an item the menu lacks, GetMenuState gives -1, which has both bits set, so it counts as
  // not enabled.
  return (GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

std::string WinUiTest::EncryptedFolder(const std::u16string& text) {
  const TempDirOutcome workspace = CreateTempDir(Here());
  auto operations = std::make_shared<yanzhou::testing::RecordingOperations>(text);
  const RunOutcome outcome =
      TMyThread::Execute({operations, std::make_shared<EncryptionLocks>(), workspace.workspace});
  EXPECT_EQ(outcome.end, RunOutcome::End::Done) << outcome.reason;
  return outcome.resultFolder;
}

void WinUiTest::ClickItem(HWND list, int index, bool twice) {
  RECT item{};
  // Scrolling comes first because the item's rectangle depends on the scroll position.
  SendMessageW(list, LB_SETTOPINDEX, index, 0);
  SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  if (twice) {
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
  }
}

void WinUiTest::EnterFolder(const std::string& folder) {
  const forms::FolderChooserModel& model = Form3().Model();
  // Positions run on through both lists, as the list box shows the chain and then the subfolders:
  // with a chain of 2, the first subfolder is at 2.
  int index = -1;
  int position = 0;
  for (const auto* list : {&model.FolderChain(), &model.SubFolders()}) {
    for (const forms::ListedFolder& listed : *list) {
      if (listed.path == folder) index = position;
      ++position;
    }
  }
  ASSERT_GE(index, 0) << folder;
  ClickItem(Form3().DirectoryListBox1, index, true);
  // The directory alone is not enough: the next step searches the subfolders, which are complete
  // only once listing has ended.
  ASSERT_TRUE(PumpUntil([&] {
    return Form3().Model().Directory() == folder && !Form3().Model().Listing();
  })) << folder;
}

void WinUiTest::WalkInto(const std::string& folder) {
  const std::string here = Form3().Model().Directory();
  ASSERT_EQ(folder.rfind(here, 0), 0U) << folder << " is not below " << here;
  std::string path = here;
  std::string rest = folder.substr(here.size());
  while (!rest.empty()) {
    if (rest.front() == platform::kPathSeparator) rest.erase(0, 1);
    const size_t end = rest.find(platform::kPathSeparator);
    path = platform::JoinPath(path, rest.substr(0, end));
    rest = end == std::string::npos ? std::string() : rest.substr(end);
    EnterFolder(path);
  }
}

}  // namespace yanzhou::ui::testing
