// How responsive the Windows main window stays while a 100000-unit text is encrypted and then
// decrypted, plainly and then sealed with a passphrase (at the program's own Argon2id cost,
// derived on the workers): a 10 ms timer runs on the main thread, and the longest time between two
// of its arrivals is the longest the message loop was held up. A benchmark, run by hand under Wine:
//
//   wine windows_ui_loop_gap.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "support/temp_folder.h"
#include "ui/windows/message_box.h"
#include "ui/windows/passphrase_box.h"
#include "ui/windows/start_up.h"
#include "ui/windows/window_class.h"
#include "ui/windows/window_text.h"
#include "workeroperations/detached_worker.h"

namespace {

using Clock = std::chrono::steady_clock;

struct GapMeter {
  Clock::time_point last = Clock::now();
  Clock::duration longest{};
  void Tick() {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
  }
  void Restart() {
    last = Clock::now();
    longest = {};
  }
  double LongestMs() const { return std::chrono::duration<double, std::milli>(longest).count(); }
};

GapMeter meter;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  meter.Tick();
}

// Pumps as the program's loop does until `done` holds.
template <typename Done>
void Pump(Done done) {
  MSG message{};
  while (!done()) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      if (yanzhou::ui::TranslateDialogKeys(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// 100000 units: lines of ideographs, letters and digits.
std::wstring LongText() {
  std::wstring text;
  const std::wstring line = L"砚舟加解密工具把文字变成数字 yanzhou 0123456789 ";
  while (text.size() + line.size() + 2 <= 100000) text += line + L"\r\n";
  while (text.size() < 100000) text += L'字';
  return text;
}

// Runs a command and pumps until its workers have ended: how long it took in all, and the
// longest message-loop gap meanwhile.
template <typename Command>
std::pair<double, double> Timed(Command command) {
  meter.Restart();
  const Clock::time_point start = Clock::now();
  command();
  Pump([] { return yanzhou::RunningWorkerCount() == 0; });
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
          meter.LongestMs()};
}

// The passphrase typed at once, in both fields where there are two, and 确定.
void AnswerPassphraseBox(yanzhou::ui::PassphraseBox& box) {
  SetWindowTextW(box.PassphraseEdit, L"bench passphrase");
  if (box.AgainEdit != nullptr) SetWindowTextW(box.AgainEdit, L"bench passphrase");
  PostMessageW(box.Handle(), WM_COMMAND, IDOK, 0);
}

}  // namespace

int main() {
  yanzhou::ui::InitialiseControls();
  yanzhou::testing::TempFolder folder;
  yanzhou::testing::ScopedCurrentDirectory here(folder.Path());
  yanzhou::ui::MessageBoxTestHook boxes;  // answers every box at once
  yanzhou::ui::ProgramWindows windows;
  windows.Form1().Show();
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, OnTimer);

  const std::wstring text = LongText();
  auto timed = [](const char* what, auto action) {
    const Clock::time_point start = Clock::now();
    action();
    std::printf("%s: %.1f ms\n", what,
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  };
  timed("set source text", [&] { SetWindowTextW(windows.Form1().Memo1, text.c_str()); });
  timed("set memo2 text", [&] { SetWindowTextW(windows.Form1().Memo2, text.c_str()); });
  timed("set memo2 again", [&] { SetWindowTextW(windows.Form1().Memo2, text.c_str()); });
  timed("read source", [&] { (void)yanzhou::ui::WindowText(windows.Form1().Memo1); });
  timed("read-only on", [&] { SendMessageW(windows.Form1().Memo1, EM_SETREADONLY, TRUE, 0); });
  timed("read-only off", [&] { SendMessageW(windows.Form1().Memo1, EM_SETREADONLY, FALSE, 0); });
  timed("clear memo2", [&] { SetWindowTextW(windows.Form1().Memo2, L""); });
  Pump([] { return true; });

  meter.Restart();
  const Clock::time_point encryptStart = Clock::now();
  SendMessageW(windows.Form1().Handle(), WM_COMMAND, yanzhou::ui::kN6, 0);
  Pump([] { return yanzhou::RunningWorkerCount() == 0; });
  const double encryptMs =
      std::chrono::duration<double, std::milli>(Clock::now() - encryptStart).count();
  const double encryptGap = meter.LongestMs();

  const std::string result = yanzhou::platform::JoinPath(
      yanzhou::platform::JoinPath(yanzhou::platform::JoinPath(folder.Path(), "CrypteResult"),
                                  "StrCrypte"),
      "Result_1");
  windows.Form3().Model().DirectoryListBox1DblClick(result);
  meter.Restart();
  const Clock::time_point decryptStart = Clock::now();
  windows.Form3().Model().Button1Click();
  Pump([] { return yanzhou::RunningWorkerCount() == 0; });
  const double decryptMs =
      std::chrono::duration<double, std::milli>(Clock::now() - decryptStart).count();
  const double decryptGap = meter.LongestMs();
  const int shown = GetWindowTextLengthW(windows.Form1().Memo2);

  yanzhou::ui::PassphraseBoxTestHook passphrases(AnswerPassphraseBox);
  SetWindowTextW(windows.Form1().Memo2, L"");
  const auto [sealMs, sealGap] = Timed(
      [&] { SendMessageW(windows.Form1().Handle(), WM_COMMAND, yanzhou::ui::kSealedEncrypt, 0); });
  const std::string sealed = yanzhou::platform::JoinPath(
      yanzhou::platform::JoinPath(yanzhou::platform::JoinPath(folder.Path(), "CrypteResult"),
                                  "StrCrypte"),
      "Result_2");
  windows.Form3().Model().DirectoryListBox1DblClick(sealed);
  const auto [openMs, openGap] = Timed([&] { windows.Form3().Model().Button1Click(); });
  const int opened = GetWindowTextLengthW(windows.Form1().Memo2);
  KillTimer(nullptr, timer);

  std::printf("text: %zu units, %zu boxes answered, decrypted box holds %d units\n", text.size(),
              boxes.Boxes().size(), shown);
  std::printf("encryption: %.0f ms in all, longest message-loop gap %.1f ms\n", encryptMs,
              encryptGap);
  std::printf("decryption: %.0f ms in all, longest message-loop gap %.1f ms\n", decryptMs,
              decryptGap);
  std::printf("sealed encryption: %.0f ms in all, longest message-loop gap %.1f ms\n", sealMs,
              sealGap);
  std::printf("sealed decryption: %.0f ms in all, longest message-loop gap %.1f ms (%d units)\n",
              openMs, openGap, opened);
  const int expected = static_cast<int>(text.size()) + 2;
  return shown == expected && opened == expected ? 0 : 1;
}
