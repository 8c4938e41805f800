#pragma once

#include <string>
#include <vector>

namespace yanzhou {

// Everything a worker may ask of the program that shows its work: the source text, the
// read-only switch of the source box, the decrypted-text box, the progress bar, the status
// line and message boxes. The desktop program carries each request out on its main thread,
// the command line on the console, tests record them. Every request except AdvanceProgress
// returns only when it has been carried out; Message returns when the box has been closed.
class WorkerOperations {
 public:
  virtual ~WorkerOperations() = default;

  // The source text with CR LF between lines.
  virtual std::u16string ReadSourceText() = 0;
  // The source text split at every CR LF; a line break at the very end adds no line.
  virtual std::vector<std::u16string> ReadSourceLines() = 0;
  virtual void SetSourceReadOnly(bool readOnly) = 0;
  // Empties the decrypted-text box, then adds the text as one line.
  virtual void ShowDecryptedText(const std::u16string& text) = 0;
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void AdvanceProgress() = 0;
  virtual void SetStatus(const std::u16string& text) = 0;
  virtual void Message(const std::u16string& text) = 0;
  // As Message, with "%d" in the pattern replaced by the number in decimal.
  virtual void MessageWithNumber(const std::u16string& pattern, int number) = 0;
};

// Splits a text into lines at every CR LF, as the source box gives its lines.
std::vector<std::u16string> SplitSourceLines(std::u16string_view text);

// The pattern with its first "%d" replaced by the number in decimal.
std::u16string FormatWithNumber(std::u16string_view pattern, int number);

}  // namespace yanzhou
