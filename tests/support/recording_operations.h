#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "workeroperations/worker_operations.h"

namespace yanzhou::testing {

// Worker operations for tests: keeps every request in order, plays the progress bar's
// rules, and answers message boxes (at once, or through a hook that can hold a box open).
class RecordingOperations : public WorkerOperations {
 public:
  enum class Kind {
    ReadText,
    ReadLines,
    ReadOnly,
    ShowText,
    Maximum,
    Position,
    Advance,
    Status,
    Message
  };

  struct Event {
    Kind kind;
    std::u16string text;   // Status, Message, ShowText
    long long number = 0;  // ReadOnly (0/1), Maximum, Position, Advance (how many in a row)
    bool operator==(const Event&) const = default;
  };

  explicit RecordingOperations(std::u16string sourceText = {});

  // Called with the text of every box as it opens; the box closes when the hook returns.
  void AnswerMessagesWith(std::function<void(const std::u16string&)> hook);

  std::vector<Event> Events() const;
  std::vector<std::u16string> Messages() const;
  int ProgressMaximum() const;
  int ProgressPosition() const;
  bool SourceReadOnly() const;
  // What the decrypted-text box holds: the text shown and one line break.
  std::u16string DecryptedBox() const;

  // Blocks until `count` boxes have opened.
  void WaitForMessages(std::size_t count) const;

  std::u16string ReadSourceText() override;
  std::vector<std::u16string> ReadSourceLines() override;
  void SetSourceReadOnly(bool readOnly) override;
  void ShowDecryptedText(const std::u16string& text) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void AdvanceProgress() override;
  void SetStatus(const std::u16string& text) override;
  void Message(const std::u16string& text) override;
  void MessageWithNumber(const std::u16string& pattern, int number) override;

  // Lines that disagree with the text, to test that the scan keeps inside its length.
  void OverrideSourceLines(std::vector<std::u16string> lines);

 private:
  void Record(Event event);

  mutable std::mutex lock_;
  mutable std::condition_variable messageOpened_;
  std::u16string sourceText_;
  std::vector<std::u16string> sourceLines_;
  std::function<void(const std::u16string&)> hook_;
  std::vector<Event> events_;
  std::size_t messagesOpened_ = 0;
  int maximum_ = 20983;
  int position_ = 0;
  bool readOnly_ = true;
  std::u16string decryptedBox_;
};

std::u16string ToText(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

}  // namespace yanzhou::testing
