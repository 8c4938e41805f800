#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/folder_chooser_model.h"
#include "forms/form_layout.h"
#include "ui/windows/dpi.h"
#include "ui/windows/focus_keeper.h"
#include "ui/windows/gdi_object.h"
#include "ui/windows/window_class.h"

namespace yanzhou::ui {

// The folder chooser's window class, by which the main window finds it.
inline constexpr wchar_t kChooserClassName[] = L"YanzhouForm3";

// The folder chooser: a drive selector, the directory list (the folders from the root down to
// the current one, then its sub-folders) and the file list, filled from the chooser's model;
// the user's actions go to the model. Not modal; owned by the main window, so it stays above
// it; hidden when closed.
class TForm3 final : public NativeWindow, private forms::FolderChooserView {
 public:
  // Runs FormCreate (the model's decryption locks); the window is created hidden.
  TForm3(std::shared_ptr<WorkerOperations> operations, HWND mainWindow);
  // FormDestroy.
  ~TForm3() override;

  // Shows the chooser centred over the main window, or brings it to the front if it is open;
  // the keyboard is in the directory list, or, if it was open, where the user left it.
  void ShowChooser();
  forms::FolderChooserModel& Model() { return *model_; }

  HWND DirectoryListBox1 = nullptr;
  HWND DriveComboBox1 = nullptr;
  HWND FileListBox1 = nullptr;
  HWND Button1 = nullptr;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int id, int notification);
  void LayOut();
  // The control that stands for one of the layout's.
  HWND Control(forms::layout::form3::Control control) const;
  // The hidden label that names a control for screen readers, or null where it has a text.
  HWND ReaderLabel(forms::layout::form3::Control control) const;
  void OrderForTab();
  void EnterListedFolder(int index);
  void ReleaseDirectoryList();
  static void DrawComplete(HWND list);

  // forms::FolderChooserView
  void ShowListing() override;
  void AddListedEntries(std::span<const forms::ListedFolder> folders,
                        std::span<const std::string> files) override;
  void WakeForListing() override;
  void FinishListing() override;
  void ShowCommandBox(const std::u16string& text) override;
  void CloseChooser() override;
  std::optional<seal::SecretBytes> AskPassphrase(forms::PassphraseBoxKind kind) override;

  HWND mainWindow_;
  HWND directoryListName_ = nullptr;
  HWND driveListName_ = nullptr;
  HWND fileListName_ = nullptr;
  Dpi dpi_{kLayoutDpi};
  FocusKeeper focus_;
  GdiObject<HFONT> font_;
  std::vector<std::string> listedFolders_;  // the directory list's folders, by index
  LPARAM subFolderLevel_ = 0;               // how far the shown folder's sub-folders are in
  bool directoryListHeld_ = false;          // not drawn until its entries are complete
  std::unique_ptr<forms::FolderChooserModel> model_;
};

}  // namespace yanzhou::ui
