#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "workeroperations/worker_operations.h"

namespace yanzhou::cli {

// Worker operations on the console: messages and status go to standard error (none of them
// with --quiet), the progress bar too when standard error is a terminal, and a decrypted text
// is kept for the caller to print.
class ConsoleOperations : public WorkerOperations {
 public:
  ConsoleOperations(std::u16string sourceText, bool quiet);

  std::u16string DecryptedText() const;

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

  // Takes the bar off the screen before the program's last words.
  void ClearProgress();

 private:
  void Say(const std::u16string& text);
  void DrawProgress(bool force);

  mutable std::mutex lock_;
  const std::u16string sourceText_;
  const bool quiet_;
  const bool showBar_;
  std::u16string decryptedText_;
  int maximum_ = 0;
  int position_ = 0;
  int drawnPosition_ = -1;
  bool barShown_ = false;
  std::chrono::steady_clock::time_point drawnAt_{};
};

}  // namespace yanzhou::cli
