/*
 * Stands in for the receiver of a worker's requests: they go into one event log, and those that
 * change something also update a small model of the bar, the read-only flag and the decrypted box.
 * One mutex guards the log and the model, so a worker can write while the test thread takes
 * copies. The log entry and the model change are two separate locked steps, so a reader between
 * them sees the event before its effect. Message boxes end in the hook, which runs with the mutex
 * free.
 */
#include "support/recording_operations.h"

#include <algorithm>

#include "platform/text.h"

namespace yanzhou::testing {

// The lines are split from the member, as the parameter has been moved from by then; this needs
// sourceText_ to stay declared before sourceLines_.
RecordingOperations::RecordingOperations(std::u16string sourceText)
    : sourceText_(std::move(sourceText)), sourceLines_(SplitSourceLines(sourceText_)) {}

void RecordingOperations::AnswerMessagesWith(std::function<void(const std::u16string&)> hook) {
  const std::lock_guard guard(lock_);
  hook_ = std::move(hook);
}

void RecordingOperations::OverrideSourceLines(std::vector<std::u16string> lines) {
  const std::lock_guard guard(lock_);
  sourceLines_ = std::move(lines);
}

std::vector<RecordingOperations::Event> RecordingOperations::Events() const {
  const std::lock_guard guard(lock_);
  return events_;
}

std::vector<std::u16string> RecordingOperations::Messages() const {
  const std::lock_guard guard(lock_);
  std::vector<std::u16string> messages;
  for (const Event& event : events_) {
    if (event.kind == Kind::Message) messages.push_back(event.text);
  }
  return messages;
}

int RecordingOperations::ProgressMaximum() const {
  const std::lock_guard guard(lock_);
  return maximum_;
}

int RecordingOperations::ProgressPosition() const {
  const std::lock_guard guard(lock_);
  return position_;
}

bool RecordingOperations::SourceReadOnly() const {
  const std::lock_guard guard(lock_);
  return readOnly_;
}

std::u16string RecordingOperations::DecryptedBox() const {
  const std::lock_guard guard(lock_);
  return decryptedBox_;
}

void RecordingOperations::WaitForMessages(std::size_t count) const {
  std::unique_lock guard(lock_);
  // Counts boxes ever opened, not those open now, so a late call returns at once. There is no time
  // limit.
  messageOpened_.wait(guard, [&] { return messagesOpened_ >= count; });
}

void RecordingOperations::Record(Event event) {
  const std::lock_guard guard(lock_);
  // Neighbouring advances share one entry: Advance, Advance, Status, Advance is kept as Advance 2,
  // Status, Advance 1.
  if (event.kind == Kind::Advance && !events_.empty() && events_.back().kind == Kind::Advance) {
    ++events_.back().number;
    return;
  }
  events_.push_back(std::move(event));
}

std::u16string RecordingOperations::ReadSourceText() {
  // Record takes the same non-recursive mutex, so it must come before the guard here and in the
  // methods below.
  Record({Kind::ReadText, {}});
  const std::lock_guard guard(lock_);
  return sourceText_;
}

std::vector<std::u16string> RecordingOperations::ReadSourceLines() {
  Record({Kind::ReadLines, {}});
  const std::lock_guard guard(lock_);
  return sourceLines_;
}

void RecordingOperations::SetSourceReadOnly(bool readOnly) {
  Record({Kind::ReadOnly, {}, readOnly ? 1 : 0});
  const std::lock_guard guard(lock_);
  readOnly_ = readOnly;
}

void RecordingOperations::ShowDecryptedText(const std::u16string& text) {
  Record({Kind::ShowText, text});
  const std::lock_guard guard(lock_);
  decryptedBox_ = text + u"\r\n";
}

// The bar keeps its position between 0 and its maximum, as a progress bar does.
void RecordingOperations::SetProgressMaximum(int maximum) {
  Record({Kind::Maximum, {}, maximum});
  const std::lock_guard guard(lock_);
  maximum_ = std::max(maximum, 0);
  // With the position at 50, a new maximum of 30 pulls it back to 30. The event keeps the number
  // as it was asked for, even a negative one.
  position_ = std::min(position_, maximum_);
}

void RecordingOperations::SetProgressPosition(int position) {
  Record({Kind::Position, {}, position});
  const std::lock_guard guard(lock_);
  // std::clamp needs 0 <= maximum_, which SetProgressMaximum ensures.
  position_ = std::clamp(position, 0, maximum_);
}

void RecordingOperations::AdvanceProgress() {
  Record({Kind::Advance, {}, 1});
  const std::lock_guard guard(lock_);
  position_ = std::min(position_ + 1, maximum_);
}

void RecordingOperations::SetStatus(const std::u16string& text) {
  Record({Kind::Status, text});
}

void RecordingOperations::Message(const std::u16string& text) {
  Record({Kind::Message, text});
  std::function<void(const std::u16string&)> hook;
  {
    const std::lock_guard guard(lock_);
    ++messagesOpened_;
    // Copied so that it can be called without the lock: a hook may block, or read Events() itself,
    // without stopping other threads.
    hook = hook_;
  }
  // Must come before the hook, so that WaitForMessages returns while the hook still holds the box
  // open.
  messageOpened_.notify_all();
  if (hook) hook(text);
}

void RecordingOperations::MessageWithNumber(const std::u16string& pattern, int number) {
  Message(FormatWithNumber(pattern, number));
}

std::u16string ToText(std::string_view utf8) {
  return platform::Utf8ToUtf16(utf8).value();
}
std::string ToUtf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

}  // namespace yanzhou::testing
