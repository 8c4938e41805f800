/*
 * Stands in for the user interface during a run by noting calls in `seen_` instead of showing
 * anything. Shown values are kept in call order, since the checks compare whole lists. Source
 * reads return nothing, and status and read-only changes are just counted.
 */
#include "observing_operations.h"

namespace yanzhou::fuzzing {

std::u16string ObservingOperations::ReadSourceText() {
  ++seen_.requests;
  return {};
}

std::vector<std::u16string> ObservingOperations::ReadSourceLines() {
  ++seen_.requests;
  return {};
}

void ObservingOperations::SetSourceReadOnly(bool) {
  ++seen_.requests;
}

void ObservingOperations::ShowDecryptedText(const std::u16string& text) {
  ++seen_.requests;
  seen_.shownTexts.push_back(text);
}

void ObservingOperations::SetProgressMaximum(int maximum) {
  ++seen_.requests;
  seen_.maximums.push_back(maximum);
}

void ObservingOperations::SetProgressPosition(int position) {
  ++seen_.requests;
  seen_.positions.push_back(position);
}

void ObservingOperations::AdvanceProgress() {
  ++seen_.requests;
  ++seen_.advances;
}

void ObservingOperations::SetStatus(const std::u16string&) {
  ++seen_.requests;
}

void ObservingOperations::Message(const std::u16string& text) {
  ++seen_.requests;
  seen_.messages.push_back(text);
}

void ObservingOperations::MessageWithNumber(const std::u16string& pattern, int number) {
  // Goes through `Message`, so the box is stored formatted and counted once.
  Message(FormatWithNumber(pattern, number));
}

}  // namespace yanzhou::fuzzing
