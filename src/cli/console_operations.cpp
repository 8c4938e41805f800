/*
 * Shows a run's messages and progress bar on standard error and keeps its decrypted text until the
 * command asks for it. The bar's state and the decrypted text are guarded by one lock, which also
 * keeps a message and the bar from being written into each other. A message erases the bar, writes
 * its own line and has the bar drawn again below it.
 */
#include "cli/console_operations.h"

#include <algorithm>

#include "cli/console_output.h"
#include "platform/text.h"

namespace yanzhou::cli {
namespace {

constexpr int kBarWidth = 40;
constexpr auto kRedrawInterval = std::chrono::milliseconds(50);

}  // namespace

ConsoleOperations::ConsoleOperations(std::u16string sourceText, bool quiet)
    : sourceText_(std::move(sourceText)), quiet_(quiet), showBar_(!quiet && ErrorIsTerminal()) {}

std::u16string ConsoleOperations::DecryptedText() const {
  const std::lock_guard guard(lock_);
  return decryptedText_;
}

std::u16string ConsoleOperations::ReadSourceText() {
  // Needs no lock: the source text is const from construction on.
  return sourceText_;
}

std::vector<std::u16string> ConsoleOperations::ReadSourceLines() {
  return SplitSourceLines(sourceText_);
}

void ConsoleOperations::SetSourceReadOnly(bool) {}

void ConsoleOperations::ShowDecryptedText(const std::u16string& text) {
  const std::lock_guard guard(lock_);
  decryptedText_ = text;
}

void ConsoleOperations::SetProgressMaximum(int maximum) {
  const std::lock_guard guard(lock_);
  maximum_ = std::max(maximum, 0);
  // A smaller maximum pulls the position down with it, so the bar cannot be filled beyond its
  // width.
  position_ = std::min(position_, maximum_);
  DrawProgress(true);
}

void ConsoleOperations::SetProgressPosition(int position) {
  const std::lock_guard guard(lock_);
  position_ = std::clamp(position, 0, maximum_);
  DrawProgress(true);
}

void ConsoleOperations::AdvanceProgress() {
  if (!showBar_) return;  // nothing to draw: every run advances tens of thousands of times
  const std::lock_guard guard(lock_);
  position_ = std::min(position_ + 1, maximum_);
  // The last step is drawn even within the redraw interval, so that the bar ends full.
  DrawProgress(position_ == maximum_);
}

void ConsoleOperations::SetStatus(const std::u16string& text) {
  Say(text);
}

void ConsoleOperations::Message(const std::u16string& text) {
  Say(text);
}

void ConsoleOperations::MessageWithNumber(const std::u16string& pattern, int number) {
  Say(FormatWithNumber(pattern, number));
}

void ConsoleOperations::ClearProgress() {
  const std::lock_guard guard(lock_);
  // Returns to the start of the line and erases to its end, so the next output starts on an empty
  // line.
  if (barShown_) WriteError("\r\033[K");
  barShown_ = false;
}

void ConsoleOperations::Say(const std::u16string& text) {
  if (quiet_) return;
  const std::lock_guard guard(lock_);
  if (barShown_) WriteError("\r\033[K");
  WriteError(platform::Utf16ToUtf8(text) + "\n");
  if (barShown_) DrawProgress(true);
}

// The caller must hold lock_ already; taking it here again would lock a non-recursive mutex twice.
void ConsoleOperations::DrawProgress(bool force) {
  if (!showBar_ || maximum_ <= 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && (position_ == drawnPosition_ || now - drawnAt_ < kRedrawInterval)) return;
  // Widened first, as position_ * 40 overflows a 32-bit int above 53687091. The division rounds
  // down: 10491 of 20983 gives 419640 / 20983 = 19 marks, and 40 appear only at the maximum.
  const int filled = static_cast<int>(static_cast<long long>(position_) * kBarWidth / maximum_);
  std::string line = "\r[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  line += "] " + std::to_string(position_) + "/" + std::to_string(maximum_);
  WriteError(line);
  barShown_ = true;
  drawnPosition_ = position_;
  drawnAt_ = now;
}

}  // namespace yanzhou::cli
