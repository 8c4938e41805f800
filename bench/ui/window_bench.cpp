// Times a whole encryption and decryption of 100000 code units through the windows, with every
// box answered as soon as it opens, beside the engine's own time for the same text, and
// measures the longest stretch in which the main thread handled no events.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "decryption/decryption_thread.h"
#include "encryption/encryption_thread.h"
#include "platform/paths.h"
#include "resultfolder/result_folder.h"
#include "ui/qt/memo.h"
#include "ui/qt/message_box.h"
#include "ui/qt/qt_strings.h"
#include "ui/qt/start_up.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui {
namespace {

constexpr int kLength = 100000;

// CJK runs, Latin words, digits and punctuation, with a line break every 78 units.
std::u16string BenchText() {
  std::mt19937 random(7);
  std::u16string text;
  while (text.size() < kLength) {
    if (text.size() % 80 == 78) {
      text += u"\r\n";
      continue;
    }
    const int kind = std::uniform_int_distribution(0, 9)(random);
    if (kind < 6) {
      text += static_cast<char16_t>(std::uniform_int_distribution(0x4E00, 0x9FA5)(random));
    } else if (kind < 8) {
      text += static_cast<char16_t>(std::uniform_int_distribution(u'a', u'z')(random));
    } else if (kind < 9) {
      text += static_cast<char16_t>(std::uniform_int_distribution(u'0', u'9')(random));
    } else {
      text += u"，。 "[std::uniform_int_distribution(0, 2)(random)];
    }
  }
  text.resize(kLength);
  // A line break at the very end does not come back (the scan leaves it out), so end on text.
  for (std::size_t tail = text.size() - 2; tail < text.size(); ++tail) {
    if (text[tail] == u'\r' || text[tail] == u'\n') text[tail] = u'x';
  }
  return text;
}

// The engine's side with nobody to show anything to: boxes close at once.
class SilentOperations final : public WorkerOperations {
 public:
  explicit SilentOperations(std::u16string text) : text_(std::move(text)) {}
  std::u16string ReadSourceText() override { return text_; }
  std::vector<std::u16string> ReadSourceLines() override { return SplitSourceLines(text_); }
  void SetSourceReadOnly(bool) override {}
  void ShowDecryptedText(const std::u16string& text) override { shown_ = text; }
  void SetProgressMaximum(int) override {}
  void SetProgressPosition(int) override {}
  void AdvanceProgress() override {}
  void SetStatus(const std::u16string&) override {}
  void Message(const std::u16string&) override {}
  void MessageWithNumber(const std::u16string&, int) override {}
  const std::u16string& Shown() const { return shown_; }

 private:
  std::u16string text_;
  std::u16string shown_;
};

constexpr int kRounds = 5;

struct Times {
  double encryptMs = 0;
  double decryptMs = 0;
  bool sameText = false;
  double Total() const { return encryptMs + decryptMs; }
};

Times TimeEngine(const std::u16string& text, const std::string& folder) {
  auto operations = std::make_shared<SilentOperations>(text);
  const TempDirOutcome workspace = CreateTempDir(folder);
  QElapsedTimer clock;
  clock.start();
  const RunOutcome encrypted =
      TMyThread::Execute({operations, std::make_shared<EncryptionLocks>(), workspace.workspace});
  const double encryptMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  clock.restart();
  TMyThreadDecode::Execute({operations, std::make_shared<DecryptionLocks>()},
                           FilePathsOf(encrypted.resultFolder));
  const double decryptMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  return {encryptMs, decryptMs, operations->Shown() == text};
}

// Runs the event loop until no worker runs, noting the longest gap between two turns of it.
class LoopWatch {
 public:
  double RunUntilWorkersEnd() {
    QEventLoop loop;
    QTimer tick;
    // A precise 1 ms tick: fine enough to see a stall, and leaves the processor to the workers.
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      const qint64 now = clock.nsecsElapsed();
      longestStallNs_ = std::max(longestStallNs_, now - last);
      last = now;
      if (RunningWorkerCount() == 0) loop.quit();
    });
    tick.start();
    loop.exec();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
  }
  double LongestStallMs() const { return static_cast<double>(longestStallNs_) / 1e6; }

 private:
  qint64 longestStallNs_ = 0;
};

// Lets whatever start-up left for the event loop (the first painting) happen before timing.
void Settle() {
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
}

// One encryption from the menu and one decryption from the chooser, each until its worker
// has ended; every box is answered as it opens.
Times TimeWindow(ProgramWindows& windows, LoopWatch& watch, const std::filesystem::path& strCrypte,
                 int round) {
  Times times;
  QElapsedTimer clock;
  clock.start();
  windows.Form1().N6->trigger();
  watch.RunUntilWorkersEnd();
  times.encryptMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

  windows.Form1().N7->trigger();
  Settle();
  windows.Form3().DirectoryListBox1DblClick(
      FromPath((strCrypte / ("Result_" + std::to_string(round))).string()));
  Settle();
  clock.restart();
  windows.Form3().Button1Click();
  watch.RunUntilWorkersEnd();
  times.decryptMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Summary {
  double bestMs;
  double medianMs;
  bool allSame;
};

Summary Summarise(const std::vector<Times>& rounds) {
  std::vector<double> totals;
  bool allSame = true;
  for (const Times& times : rounds) {
    totals.push_back(times.Total());
    allSame = allSame && times.sameText;
  }
  return {*std::min_element(totals.begin(), totals.end()), Median(totals), allSame};
}

void Print(const char* name, const std::vector<Times>& rounds) {
  std::vector<double> encrypt;
  std::vector<double> decrypt;
  for (const Times& times : rounds) {
    encrypt.push_back(times.encryptMs);
    decrypt.push_back(times.decryptMs);
  }
  const Summary summary = Summarise(rounds);
  std::printf(
      "%-7s median: encrypt %7.1f ms  decrypt %7.1f ms  total %7.1f ms (best %7.1f)  text back: "
      "%s\n",
      name, Median(encrypt), Median(decrypt), summary.medianMs, summary.bestMs,
      summary.allSame ? "yes" : "NO");
}

int Run() {
  const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("yanzhou-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(base / "engine");
  std::filesystem::create_directories(base / "window");
  const std::u16string text = BenchText();

  std::vector<Times> engine;
  for (int round = 0; round < kRounds; ++round)
    engine.push_back(TimeEngine(text, (base / "engine").string()));

  std::filesystem::current_path(base / "window");
  MessageBoxTestHook boxes;  // every box answered as soon as it opens
  ProgramWindows windows;
  windows.Form1().show();
  windows.Form1().Memo1->setPlainText(FromU16(text));
  Settle();
  LoopWatch watch;
  std::vector<Times> window;
  const std::filesystem::path strCrypte = base / "window" / "CrypteResult" / "StrCrypte";
  for (int round = 1; round <= kRounds; ++round) {
    windows.Form1().Memo2->clear();
    Times times = TimeWindow(windows, watch, strCrypte, round);
    times.sameText = MemoText(*windows.Form1().Memo2) == FromU16(text) + QStringLiteral("\r\n");
    window.push_back(times);
  }

  std::printf("text: %d code units, %d rounds each\n", kLength, kRounds);
  Print("engine", engine);
  Print("window", window);
  const Summary engineSummary = Summarise(engine);
  const Summary windowSummary = Summarise(window);
  std::printf("end-to-end / engine: median %.2f, best %.2f (goal <= 3)\n",
              windowSummary.medianMs / engineSummary.medianMs,
              windowSummary.bestMs / engineSummary.bestMs);
  std::printf("longest event-loop stall while workers ran: %.1f ms (goal <= 50)\n",
              watch.LongestStallMs());

  std::filesystem::current_path(base.parent_path());
  std::filesystem::remove_all(base);
  return engineSummary.allSame && windowSummary.allSame ? 0 : 1;
}

}  // namespace
}  // namespace yanzhou::ui

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return yanzhou::ui::Run();
}
