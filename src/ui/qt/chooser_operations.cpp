/*
 * Passes a worker's calls on to the main window's operations unchanged, except for messages, which
 * go through MessageOver together with the chooser they are to stand over.
 */
#include "ui/qt/chooser_operations.h"

namespace yanzhou::ui {

ChooserOperations::ChooserOperations(std::shared_ptr<MainThreadOperations> mainWindow,
                                     QWidget* chooser)
    : mainWindow_(std::move(mainWindow)), chooser_(chooser) {}

std::u16string ChooserOperations::ReadSourceText() {
  return mainWindow_->ReadSourceText();
}

std::vector<std::u16string> ChooserOperations::ReadSourceLines() {
  return mainWindow_->ReadSourceLines();
}

void ChooserOperations::SetSourceReadOnly(bool readOnly) {
  mainWindow_->SetSourceReadOnly(readOnly);
}

void ChooserOperations::ShowDecryptedText(const std::u16string& text) {
  mainWindow_->ShowDecryptedText(text);
}

void ChooserOperations::SetProgressMaximum(int maximum) {
  mainWindow_->SetProgressMaximum(maximum);
}

void ChooserOperations::SetProgressPosition(int position) {
  mainWindow_->SetProgressPosition(position);
}

void ChooserOperations::AdvanceProgress() {
  mainWindow_->AdvanceProgress();
}

void ChooserOperations::SetStatus(const std::u16string& text) {
  mainWindow_->SetStatus(text);
}

void ChooserOperations::Message(const std::u16string& text) {
  mainWindow_->MessageOver(chooser_, text);
}

void ChooserOperations::MessageWithNumber(const std::u16string& pattern, int number) {
  // Formats here and uses this class's own Message; forwarding to the main window's
  // MessageWithNumber would lose the chooser.
  Message(FormatWithNumber(pattern, number));
}

}  // namespace yanzhou::ui
