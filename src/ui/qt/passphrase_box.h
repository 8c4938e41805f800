#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "forms/passphrase_entry.h"
#include "seal/secret_bytes.h"

namespace yanzhou::ui {

// The box that asks for a passphrase: once to open a sealed folder, twice for a new seal. Its
// fields hide what is typed; what the form logic refuses is said in the box itself, under the
// fields, and the keyboard goes to the field at fault. Enter is 确定 and Esc 取消. Modal for the
// program's windows, owned by the main window and centred over it.
class PassphraseBox : public QDialog {
  Q_OBJECT

 public:
  PassphraseBox(forms::PassphraseBoxKind kind, QWidget* owner);
  ~PassphraseBox() override;

  // Shows the box until it is closed: the passphrase taken, or nothing when it was cancelled.
  static std::optional<seal::SecretBytes> Ask(forms::PassphraseBoxKind kind, QWidget* owner);

  QLineEdit* PassphraseEdit = nullptr;
  QLineEdit* AgainEdit = nullptr;  // none in a box with one field
  QLabel* MessageLabel = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void LayOut(const forms::PassphraseBoxTexts& texts);
  // 确定: the passphrase leaves the fields for secure memory, or the box says why not.
  void Take();
  void ClearFields();

  forms::PassphraseBoxKind kind_;
  std::optional<seal::SecretBytes> taken_;
};

// While one exists, every passphrase box calls `opened` once it is on the screen, from the
// box's own event loop, so that a test can type into it. Main thread only.
class PassphraseBoxTestHook {
 public:
  explicit PassphraseBoxTestHook(std::function<void(PassphraseBox&)> opened);
  ~PassphraseBoxTestHook();
  PassphraseBoxTestHook(const PassphraseBoxTestHook&) = delete;
  PassphraseBoxTestHook& operator=(const PassphraseBoxTestHook&) = delete;

  static void Opened(PassphraseBox& box);

 private:
  std::function<void(PassphraseBox&)> opened_;
};

}  // namespace yanzhou::ui
