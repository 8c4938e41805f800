// The longest main-thread stall of the real window while the user works with long lines:
// pasting one line of 100000 Chinese characters into 源串, leaving it focused, 加密 with every
// box answered, 解密 through to 解密串, and pasting 50 paragraphs of about 2000 characters. A
// thread of its own pings the window every 20 ms with the window manager's ping; the reply
// comes from the main thread. Run it on a real X display with a window manager
// (bench/ui/memo_stalls.sh does so); it prints one row per step and text. A second table takes
// lines of 100000 units of scripts the memo shapes (Arabic, Hebrew, and both mixed with
// Chinese) through a paste, the caret to both ends and typing at the end.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "ui/qt/form1.h"
#include "ui/qt/form3.h"
#include "ui/qt/memo.h"
#include "ui/qt/message_box.h"
#include "ui/qt/qt_strings.h"
#include "ui/qt/start_up.h"
#include "window_ping.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui {
namespace {

constexpr int kLength = 100000;
constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr char16_t kLastIdeograph = 0x9FA5;

// `count` distinct ideographs, always the same ones.
std::u16string Alphabet(int count) {
  std::u16string all;
  for (char16_t unit = kFirstIdeograph; unit <= kLastIdeograph; ++unit) all += unit;
  std::mt19937 random(11);
  std::shuffle(all.begin(), all.end(), random);
  all.resize(static_cast<std::size_t>(std::min<int>(count, static_cast<int>(all.size()))));
  return all;
}

// `length` characters drawn from the alphabet, each at least once when there is room.
std::u16string Characters(const std::u16string& alphabet, int length) {
  std::mt19937 random(5);
  std::u16string text;
  for (int index = 0; index < length; ++index) {
    const std::size_t pick =
        static_cast<std::size_t>(index) < alphabet.size()
            ? static_cast<std::size_t>(index)
            : std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random);
    text += alphabet[pick];
  }
  std::shuffle(text.begin(), text.end(), random);
  return text;
}

// 50 paragraphs of 1998 characters with a line break after each but the last, so the whole
// stays within the 100000 units an encryption accepts.
QString Paragraphs(const std::u16string& alphabet) {
  const std::u16string characters = Characters(alphabet, 50 * 1998);
  QString text;
  for (int paragraph = 0; paragraph < 50; ++paragraph) {
    if (paragraph > 0) text += QStringLiteral("\n");
    text += FromU16(std::u16string_view(characters).substr(paragraph * 1998, 1998));
  }
  return text;
}

// A line of `length` units: words of two to seven letters, each from the next of the ranges in
// turn, a space after each.
QString WordsLine(const std::vector<std::pair<char16_t, char16_t>>& ranges, int length) {
  std::mt19937 random(7);
  std::u16string text;
  for (std::size_t word = 0; text.size() < static_cast<std::size_t>(length); ++word) {
    const auto [first, last] = ranges[word % ranges.size()];
    const int letters = std::uniform_int_distribution<int>(2, 7)(random);
    for (int letter = 0; letter < letters; ++letter) {
      text += static_cast<char16_t>(std::uniform_int_distribution<int>(first, last)(random));
    }
    text += u' ';
  }
  text.resize(static_cast<std::size_t>(length));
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

void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

// The processor time the calling thread has used so far. Beside the longest stall it tells
// work from waiting: on a busy machine the main thread also waits for a processor, and a stall
// longer than the step's whole processor time was mostly such waiting.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Row {
  std::string step;
  double stallMs;
  double cpuMs;
};

class Session {
 public:
  Session(ProgramWindows& windows, MessageBoxTestHook& boxes, const WindowPing& ping)
      : windows_(windows), boxes_(boxes), ping_(ping) {}

  // Times one step: from its start until the window has settled after it.
  void Step(const std::string& name, const std::function<void()>& action, int settleMs) {
    const auto from = WindowPing::Clock::now();
    const double cpuBefore = ThreadCpuMs();
    action();
    RunFor(settleMs);
    rows_.push_back(
        {name, ping_.LongestStallMs(from, WindowPing::Clock::now()), ThreadCpuMs() - cpuBefore});
  }

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    TForm1& form = windows_.Form1();
    form.Memo1->setFocus();
    PressKey(form.Memo1, Qt::Key_A, Qt::ControlModifier);
    PressKey(form.Memo1, Qt::Key_V, Qt::ControlModifier);
  }

  void Encrypt() {
    windows_.Form1().N6->trigger();
    UntilWorkersEnd();
  }

  void Decrypt(const std::filesystem::path& folder) {
    windows_.Form3().Button1Click();
    UntilWorkersEnd();
    if (MemoText(*windows_.Form1().Memo2) !=
        MemoText(*windows_.Form1().Memo1) + QStringLiteral("\r\n")) {
      std::printf("the decrypted text differs from the source (%s)\n", folder.string().c_str());
    }
  }

  void ChooseFolder(const std::filesystem::path& folder) {
    windows_.Form1().N7->trigger();
    RunFor(300);
    windows_.Form3().DirectoryListBox1DblClick(FromPath(folder.string()));
    RunFor(300);
  }

  const std::vector<Row>& Rows() const { return rows_; }

 private:
  void UntilWorkersEnd() {
    RunUntil([this] { return RunningWorkerCount() == 0 && boxes_.OpenTexts().isEmpty(); });
  }

  ProgramWindows& windows_;
  MessageBoxTestHook& boxes_;
  const WindowPing& ping_;
  std::vector<Row> rows_;
};

std::vector<Row> Measure(ProgramWindows& windows, MessageBoxTestHook& boxes, const WindowPing& ping,
                         const std::u16string& alphabet, const std::filesystem::path& result) {
  Session session(windows, boxes, ping);
  const QString line = FromU16(Characters(alphabet, kLength));
  const QString paragraphs = Paragraphs(alphabet);

  session.Step(
      "paste one line of 100000", [&] { session.Paste(line); }, 1000);
  session.Step(
      "5 s idle, focused", [] {}, 5000);
  session.Step(
      "加密 with every box", [&] { session.Encrypt(); }, 500);
  session.ChooseFolder(result);
  session.Step(
      "解密 through to 解密串", [&] { session.Decrypt(result); }, 500);
  session.Step(
      "paste 50 paragraphs of 1998", [&] { session.Paste(paragraphs); }, 1000);
  session.Step(
      "5 s idle, paragraphs focused", [] {}, 5000);
  return session.Rows();
}

std::vector<Row> MeasureScript(ProgramWindows& windows, MessageBoxTestHook& boxes,
                               const WindowPing& ping, const QString& line) {
  Session session(windows, boxes, ping);
  Memo* memo = windows.Form1().Memo1;
  session.Step(
      "paste one line of 100000", [&] { session.Paste(line); }, 1000);
  session.Step(
      "End", [&] { PressKey(memo, Qt::Key_End, Qt::NoModifier); }, 500);
  // Each letter on its own, as typed: the longest stall is that of one letter.
  session.Step(
      "type 10 letters at the end",
      [&] {
        for (int letter = 0; letter < 10; ++letter) {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                          QString(QChar(line.at(letter))));
          QApplication::sendEvent(memo, &press);
          RunFor(30);
        }
      },
      500);
  session.Step(
      "Home", [&] { PressKey(memo, Qt::Key_Home, Qt::NoModifier); }, 500);
  session.Step(
      "Shift+End", [&] { PressKey(memo, Qt::Key_End, Qt::ShiftModifier); }, 500);
  session.Step(
      "5 s idle, focused", [] {}, 5000);
  return session.Rows();
}

void PrintScripts(ProgramWindows& windows, MessageBoxTestHook& boxes, const WindowPing& ping) {
  const std::vector<std::pair<char16_t, char16_t>> arabic{{0x0627, 0x064A}};
  const std::vector<std::pair<char16_t, char16_t>> hebrew{{0x05D0, 0x05EA}};
  const std::vector<std::pair<char16_t, char16_t>> mixed{
      {kFirstIdeograph, kLastIdeograph}, {0x05D0, 0x05EA}, {0x0627, 0x064A}};
  struct Script {
    const char* name;
    QString line;
  };
  const std::vector<Script> scripts{{"Arabic", WordsLine(arabic, kLength)},
                                    {"Hebrew", WordsLine(hebrew, kLength)},
                                    {"Chinese, Hebrew, Arabic", WordsLine(mixed, kLength)}};
  std::printf("\n%-32s", "shaped scripts, stall ms");
  for (const Script& script : scripts) std::printf(" | %30s", script.name);
  std::printf("\n");
  std::vector<std::vector<Row>> results;
  for (const Script& script : scripts) {
    results.push_back(MeasureScript(windows, boxes, ping, script.line));
  }
  for (std::size_t row = 0; row < results.front().size(); ++row) {
    std::printf("%-32s", results.front()[row].step.c_str());
    for (const std::vector<Row>& rows : results) {
      std::printf(" | %21.0f (%6.0f)", rows[row].stallMs, rows[row].cpuMs);
    }
    std::printf("\n");
  }
}

int Run() {
  const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("yanzhou-stalls-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(base);
  std::filesystem::current_path(base);

  MessageBoxTestHook boxes;
  boxes.HoldModelessBoxes(true);
  // A box is answered once it has been on the screen for a moment, as a quick user would.
  boxes.WhenOpened([&boxes](const MessageBoxTestHook::Box& box) {
    QTimer::singleShot(150, [&boxes, text = box.text] { boxes.Answer(text); });
  });
  ProgramWindows windows;
  TForm1& form = windows.Form1();
  form.show();
  form.activateWindow();
  RunFor(1500);
  form.Memo1->setFocus();
  WindowPing ping(form.winId());
  RunFor(500);

  struct Shape {
    const char* name;
    int distinct;
  };
  const std::vector<Shape> shapes{{"3500 distinct", 3500}, {"full table (20902)", 20902}};
  std::printf("%-32s", "longest main-thread stall, ms");
  for (const Shape& shape : shapes) std::printf(" | %30s", shape.name);
  std::printf("\n%-32s\n", "(in brackets: its processor time)");
  std::vector<std::vector<Row>> results;
  int round = 0;
  // The folder chooser moves the current folder, so result folders are named from the start.
  const std::filesystem::path strCrypte = base / "CrypteResult" / "StrCrypte";
  for (const Shape& shape : shapes) {
    const std::filesystem::path result = strCrypte / ("Result_" + std::to_string(++round));
    results.push_back(Measure(windows, boxes, ping, Alphabet(shape.distinct), result));
  }
  for (std::size_t row = 0; row < results.front().size(); ++row) {
    std::printf("%-32s", results.front()[row].step.c_str());
    for (const std::vector<Row>& rows : results) {
      std::printf(" | %21.0f (%6.0f)", rows[row].stallMs, rows[row].cpuMs);
    }
    std::printf("\n");
  }
  PrintScripts(windows, boxes, ping);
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
