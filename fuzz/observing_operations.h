#pragma once

#include <string>
#include <vector>

#include "workeroperations/worker_operations.h"

namespace yanzhou::fuzzing {

// Worker operations for one run on the calling thread: keeps what the run showed and
// answers every box at once. No source text: only decryptions and scans run here.
class ObservingOperations final : public WorkerOperations {
 public:
  struct Seen {
    std::vector<std::u16string> messages;
    std::vector<std::u16string> shownTexts;
    std::vector<int> maximums;
    std::vector<int> positions;
    long long advances = 0;
    int requests = 0;  // of every kind
  };

  const Seen& What() const { return seen_; }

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

 private:
  Seen seen_;
};

}  // namespace yanzhou::fuzzing
