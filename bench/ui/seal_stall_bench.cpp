// The longest main-thread stall of the real window while a 100000-unit text is sealed with a
// passphrase (口令加密…, at the program's own Argon2id cost) and the sealed folder is opened
// again from the chooser. The passphrase box is answered as soon as it opens, every message box
// a moment after it opens. A thread of its own pings the window every 20 ms with the window
// manager's ping; the reply comes from the main thread. Run it on a real X display with a
// window manager (bench/ui/seal_stalls.sh does so); it prints one row per step.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ui/qt/form1.h"
#include "ui/qt/form3.h"
#include "ui/qt/memo.h"
#include "ui/qt/message_box.h"
#include "ui/qt/passphrase_box.h"
#include "ui/qt/qt_strings.h"
#include "ui/qt/start_up.h"
#include "window_ping.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui {
namespace {

constexpr int kLength = 100000;

// Ideographs with a line break every 78 units, always the same ones.
QString BenchText() {
  std::mt19937 random(3);
  std::u16string text;
  while (text.size() < kLength) {
    if (text.size() % 80 == 78) {
      text += u"\r\n";
      continue;
    }
    text += static_cast<char16_t>(std::uniform_int_distribution(0x4E00, 0x9FA5)(random));
  }
  text.resize(kLength);
  // A line break at the very end does not come back (the scan leaves it out), so end on text.
  text.replace(text.size() - 2, 2, u"末尾");
  return FromU16(text);
}

void RunFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void RunUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(10);
  loop.exec();
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int Run() {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() /
      ("yanzhou-seal-stalls-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(base);
  std::filesystem::current_path(base);

  MessageBoxTestHook boxes;
  boxes.HoldModelessBoxes(true);
  boxes.WhenOpened([&boxes](const MessageBoxTestHook::Box& box) {
    QTimer::singleShot(150, [&boxes, text = box.text] { boxes.Answer(text); });
  });
  // The passphrase typed at once, in both fields where there are two.
  PassphraseBoxTestHook passphrases([](PassphraseBox& box) {
    box.PassphraseEdit->setText(QStringLiteral("bench passphrase"));
    if (box.AgainEdit != nullptr) box.AgainEdit->setText(QStringLiteral("bench passphrase"));
    box.OkButton->click();
  });
  ProgramWindows windows;
  TForm1& form = windows.Form1();
  form.show();
  form.activateWindow();
  RunFor(1500);
  WindowPing ping(form.winId());
  form.Memo1->setPlainText(BenchText());
  RunFor(1000);

  const auto untilWorkersEnd = [&boxes] {
    RunUntil([&boxes] { return RunningWorkerCount() == 0 && boxes.OpenTexts().isEmpty(); });
  };
  struct Row {
    const char* step;
    double stallMs;
    double cpuMs;
    double wallMs;
  };
  std::vector<Row> rows;
  const auto step = [&](const char* name, const std::function<void()>& action) {
    const auto from = WindowPing::Clock::now();
    const double cpuBefore = ThreadCpuMs();
    action();
    RunFor(500);
    const auto to = WindowPing::Clock::now();
    rows.push_back({name, ping.LongestStallMs(from, to), ThreadCpuMs() - cpuBefore,
                    std::chrono::duration<double, std::milli>(to - from).count()});
  };

  // The plain 加密 of the same text first, to compare with.
  step("加密 with every box", [&] {
    form.N6->trigger();
    untilWorkersEnd();
  });
  step("口令加密… with every box", [&] {
    form.SealedEncrypt->trigger();
    untilWorkersEnd();
  });
  const std::filesystem::path result = base / "CrypteResult" / "StrCrypte" / "Result_2";
  form.N7->trigger();
  RunFor(300);
  windows.Form3().DirectoryListBox1DblClick(FromPath(result.string()));
  RunFor(300);
  step("确定 on the sealed folder, to 解密串", [&] {
    windows.Form3().Button1Click();
    untilWorkersEnd();
  });
  const bool same = MemoText(*form.Memo2) == MemoText(*form.Memo1) + QStringLiteral("\r\n");

  std::printf("%-40s | %16s | %16s | %12s\n", "step (100000 units, kSealCost)", "longest stall ms",
              "main-thread CPU", "whole step ms");
  for (const Row& row : rows) {
    std::printf("%-40s | %16.0f | %16.0f | %12.0f\n", row.step, row.stallMs, row.cpuMs, row.wallMs);
  }
  std::printf("decrypted text %s; pings sent %zu, answered %zu\n", same ? "matches" : "DIFFERS",
              ping.Sent(), ping.Answered());

  std::filesystem::current_path(base.parent_path());
  std::filesystem::remove_all(base);
  return same && ping.Answered() > 0 ? 0 : 1;
}

}  // namespace
}  // namespace yanzhou::ui

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return yanzhou::ui::Run();
}
