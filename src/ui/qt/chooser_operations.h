#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/qt/main_thread_operations.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou::ui {

// What a decryption started from the folder chooser reports through: the main window's
// operations, with its boxes standing over the chooser while the chooser is on the screen.
class ChooserOperations final : public WorkerOperations {
 public:
  ChooserOperations(std::shared_ptr<MainThreadOperations> mainWindow, QWidget* chooser);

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
  std::shared_ptr<MainThreadOperations> mainWindow_;
  QPointer<QWidget> chooser_;  // looked at on the main thread only
};

}  // namespace yanzhou::ui
