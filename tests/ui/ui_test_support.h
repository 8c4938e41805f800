#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "ui/qt/message_box.h"
#include "ui/qt/start_up.h"

namespace yanzhou::ui::testing {

using yanzhou::testing::ScopedCurrentDirectory;
using yanzhou::testing::TempFolder;

// Runs the event loop until `done` holds. The limit is far beyond any run and only keeps a
// broken test from hanging; false if it was reached.
[[nodiscard]] bool RunEventsUntil(const std::function<bool()>& done);

// Runs the event loop until every worker has ended.
[[nodiscard]] bool WaitForWorkers();

// A test in a fresh current folder that holds the sample picture, with every message box
// recorded and answered. Teardown answers what is still open, lets the workers end and closes
// any modal widget left.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { PutPicture(); }
  void TearDown() override;

  // The current folder, as the program reads it.
  std::string Here() const;
  // Copies the repository's sample picture to picture/hy.bmp in the current folder.
  void PutPicture() const;
  // The program's windows, started in the current folder.
  ProgramWindows& Start();
  TForm1& Form1() { return windows_->Form1(); }
  TForm3& Form3() { return windows_->Form3(); }
  // Encrypts a text with the engine alone, in the current folder's workspace; its folder.
  std::string EncryptedFolder(const std::u16string& text);
  // Types into the source box, chooses Encrypt and waits until the run has ended.
  void EncryptInWindow(const QString& text);
  // Double-clicks a folder of the chooser's directory list, and waits until it is shown.
  void EnterFolder(const QString& folder);

  TempFolder folder_;
  ScopedCurrentDirectory current_{folder_.Path()};
  MessageBoxTestHook boxes_;
  std::unique_ptr<ProgramWindows> windows_;
};

}  // namespace yanzhou::ui::testing

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
