// The longest main-thread stall of the real folder chooser while the user enters a folder of
// 50000 entries (49000 files, the two result files among them, and 1000 sub-folders), goes
// back up, and enters it again (which is what showing the chooser again in it costs). A thread of
// its own pings the chooser every 20 ms with the window manager's ping; the reply comes from the
// main thread. Run it on a real X display with a window manager (bench/ui/chooser_stalls.sh does
// so); it prints one row per step. It drives the chooser only through what every version of it has.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "ui/qt/form1.h"
#include "ui/qt/form3.h"
#include "ui/qt/message_box.h"
#include "ui/qt/qt_strings.h"
#include "ui/qt/start_up.h"
#include "window_ping.h"

namespace yanzhou::ui {
namespace {

constexpr int kFiles = 49000;
constexpr int kFolders = 1000;

void RunFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until `done` holds; the milliseconds it took.
double RunUntil(const std::function<bool()>& done) {
  const auto start = std::chrono::steady_clock::now();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(5);
  loop.exec();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::filesystem::path Numbered(const std::filesystem::path& folder, char letter, int number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return folder / name;
}

void MakeLargeFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (int index = 0; index < kFiles - 2; ++index) std::ofstream(Numbered(folder, 'f', index));
  std::ofstream(folder / "Data.dat");
  std::ofstream(folder / "Select.dat");
  for (int index = 0; index < kFolders; ++index) {
    std::filesystem::create_directory(Numbered(folder, 'd', index));
  }
}

int Run() {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() /
      ("yanzhou-chooser-stalls-" + std::to_string(std::random_device()()));
  const std::filesystem::path large = base / "large";
  MakeLargeFolder(large);
  std::filesystem::current_path(base);

  MessageBoxTestHook boxes;
  boxes.HoldModelessBoxes(true);
  // A box is answered once it has been on the screen for a moment, as a quick user would.
  boxes.WhenOpened([&boxes](const MessageBoxTestHook::Box& box) {
    QTimer::singleShot(150, [&boxes, text = box.text] { boxes.Answer(text); });
  });
  ProgramWindows windows;
  windows.Form1().show();
  RunFor(1500);
  TForm3& chooser = windows.Form3();
  windows.Form1().N7->trigger();
  RunFor(1500);
  WindowPing ping(chooser.winId());
  RunFor(500);

  const auto filled = [&chooser](int files) {
    return [&chooser, files] {
      return chooser.FileListBox1->count() == files && QApplication::activeModalWidget() == nullptr;
    };
  };
  const int baseFiles = chooser.FileListBox1->count();
  struct Step {
    const char* name;
    std::function<void()> action;
    std::function<bool()> done;
  };
  const std::vector<Step> steps{
      {"enter the folder of 50000",
       [&] { chooser.DirectoryListBox1DblClick(QString::fromStdString(large.string())); },
       filled(kFiles)},
      {"back up to its parent",
       [&] { chooser.DirectoryListBox1DblClick(QString::fromStdString(base.string())); },
       filled(baseFiles)},
      {"enter it again",
       [&] { chooser.DirectoryListBox1DblClick(QString::fromStdString(large.string())); },
       filled(kFiles)},
  };
  std::printf("%-28s | %18s | %12s | %10s\n", "step", "longest stall, ms", "main cpu, ms",
              "whole, ms");
  for (const Step& step : steps) {
    const auto from = WindowPing::Clock::now();
    const double cpu = ThreadCpuMs();
    step.action();
    const double whole = RunUntil(step.done);
    RunFor(500);
    std::printf("%-28s | %18.0f | %12.0f | %10.0f\n", step.name,
                ping.LongestStallMs(from, WindowPing::Clock::now()), ThreadCpuMs() - cpu, whole);
  }
  std::printf("pings sent %zu, answered %zu\n", ping.Sent(), ping.Answered());

  std::filesystem::current_path(base.parent_path());
  std::filesystem::remove_all(base);
  return ping.Answered() > 0 ? 0 : 1;
}

}  // namespace
}  // namespace yanzhou::ui

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return yanzhou::ui::Run();
}
