#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "forms/passphrase_entry.h"
#include "seal/secret_bytes.h"
#include "ui/windows/focus_keeper.h"
#include "ui/windows/gdi_object.h"
#include "ui/windows/window_class.h"

namespace yanzhou::ui {

// The box that asks for a passphrase: once to open a sealed folder, twice for a new seal. Its
// fields hide what is typed; what the form logic refuses is said in the box itself, under the
// fields, and the keyboard goes to the field at fault. Enter is 确定 and Esc 取消. Modal for the
// program's windows, owned by the main window and centred over it.
class PassphraseBox final : public NativeWindow {
 public:
  // Shows the box until it is closed: the passphrase taken, or nothing when it was cancelled.
  // Then the activation goes to `backTo`, the window whose command asked, or else the owner.
  static std::optional<seal::SecretBytes> Ask(forms::PassphraseBoxKind kind, HWND owner,
                                              HWND backTo = nullptr);

  ~PassphraseBox() override;

  HWND PassphraseEdit = nullptr;
  HWND AgainEdit = nullptr;  // none in a box with one field
  HWND MessageLabel = nullptr;
  HWND OkButton = nullptr;
  HWND CancelButton = nullptr;

 private:
  PassphraseBox(forms::PassphraseBoxKind kind, HWND owner);

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CreateControls(const forms::PassphraseBoxTexts& texts);
  void LayOut();
  // 确定: the passphrase leaves the fields for secure memory, or the box says why not.
  void Take();
  void ClearFields();

  forms::PassphraseBoxKind kind_;
  HWND owner_;
  HWND passphraseLabel_ = nullptr;
  HWND againLabel_ = nullptr;
  FocusKeeper focus_;
  GdiObject<HFONT> font_;
  std::optional<seal::SecretBytes> taken_;
  bool closed_ = false;
};

// While one exists, every passphrase box calls `shown` once it is on the screen, from the
// box's own message loop, so that a test can type into it. Main thread only.
class PassphraseBoxTestHook {
 public:
  explicit PassphraseBoxTestHook(std::function<void(PassphraseBox&)> shown);
  ~PassphraseBoxTestHook();
  PassphraseBoxTestHook(const PassphraseBoxTestHook&) = delete;
  PassphraseBoxTestHook& operator=(const PassphraseBoxTestHook&) = delete;

  static void Shown(PassphraseBox& box);

 private:
  std::function<void(PassphraseBox&)> shown_;
};

}  // namespace yanzhou::ui
