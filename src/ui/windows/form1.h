#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "forms/form_layout.h"
#include "forms/main_window_logic.h"
#include "ui/windows/dpi.h"
#include "ui/windows/focus_keeper.h"
#include "ui/windows/gdi_object.h"
#include "ui/windows/picture_window.h"
#include "ui/windows/window_class.h"
#include "ui/windows/worker_controls.h"

namespace yanzhou::ui {

// The menu commands, as WM_COMMAND carries them.
enum MenuCommand : int { kN5 = 105, kN6 = 106, kN7 = 107, kN8 = 108, kSealedEncrypt = 109 };

// The main window: the source text, the decrypted text, the status line, the progress bar and
// the menu. It renders what the form logic says and forwards the user's actions to it; workers
// report on its controls through the worker controls, whose wake-ups come as its messages.
class TForm1 final : public NativeWindow, private forms::MainWindowView {
 public:
  // Creates the window, hidden, and runs FormCreate: the encryption locks, the picture window
  // `customform1`, the workspace folders. `showChooser` shows the folder chooser. Where the
  // current folder holds no picture, the one below `programFolder` is shown.
  TForm1(PictureWindow& customform1, std::function<void()> showChooser, std::wstring programFolder);
  // FormDestroy.
  ~TForm1() override;

  void Show();
  forms::MainWindowLogic& Logic() { return *logic_; }

  // The layout's controls and the menu.
  HWND Label1 = nullptr;
  HWND Label2 = nullptr;
  HWND Label3 = nullptr;
  HWND ProgressBar1 = nullptr;
  HWND Memo2 = nullptr;
  HWND Memo1 = nullptr;
  HMENU MainMenu1 = nullptr;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CreateControls();
  void BuildMenu();
  // Places every control for the window's DPI.
  void LayOut();
  // The control that stands for one of the layout's.
  HWND Control(forms::layout::form1::Control control) const;
  // Places the window with its client area of the layout's size at the window's DPI.
  void PlaceWindow(POINT at);
  void PaintBackground(HDC context);
  LRESULT LabelColours(HDC context, HWND label);

  // forms::MainWindowView
  bool SourceIsEmpty() override;
  void SetSourceReadOnly(bool readOnly) override;
  void SetEncryptEnabled(bool enabled) override;
  void SetSealedEncryptEnabled(bool enabled) override;
  std::optional<seal::SecretBytes> AskPassphrase(forms::PassphraseBoxKind kind) override;
  void ShowCommandBox(const std::u16string& text) override;
  void ShowFolderChooser() override;
  void ShowAboutBox(const std::u16string& caption, const std::u16string& text) override;
  void CloseWindow() override;

  std::function<void()> showChooser_;
  Dpi dpi_{kLayoutDpi};
  FocusKeeper focus_;
  GdiObject<HFONT> font_;
  GdiObject<HBITMAP> image1_;     // the background, at the window's DPI
  GdiObject<HBRUSH> labelBrush_;  // the background under the labels
  std::unique_ptr<WorkerControls> workerControls_;
  std::unique_ptr<forms::MainWindowLogic> logic_;
};

}  // namespace yanzhou::ui
