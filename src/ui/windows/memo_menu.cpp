// The memo's context menu.
#include "ui/windows/memo.h"
// windowsx.h builds on windows.h, which the memo's header brings
#include <windowsx.h>

#include "ui/windows/memo_clipboard.h"

namespace yanzhou::ui {
namespace {

enum MenuItem : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };

}  // namespace

// 撤消, 剪切, 复制, 粘贴, 删除 and 全选, each enabled only where it can act.
void Memo::ShowContextMenu(LPARAM at) {
  POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (at == -1) {  // from the keyboard: at the caret
    GetCaretPos(&where);
    ClientToScreen(window_, &where);
  }
  const bool editable = !editor_.IsReadOnly();
  const bool selection = editor_.HasSelection();
  const auto state = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, state(editable && editor_.Document().CanUndo()), kUndo, L"撤消");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, state(editable && selection), kCut, L"剪切");
  AppendMenuW(menu, state(selection), kCopy, L"复制");
  AppendMenuW(menu, state(editable && ClipboardHasText()), kPaste, L"粘贴");
  AppendMenuW(menu, state(editable && selection), kDelete, L"删除");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, state(!editor_.Document().IsEmpty()), kSelectAll, L"全选");
  const auto chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, where.x, where.y, 0, window_, nullptr));
  DestroyMenu(menu);
  switch (chosen) {
    case kUndo:
      Do([&] { editor_.Undo(); });
      break;
    case kCut:
      Cut();
      break;
    case kCopy:
      Copy();
      break;
    case kPaste:
      Paste();
      break;
    case kDelete:
      Do([&] { editor_.DeleteSelection(); });
      break;
    case kSelectAll:
      Do([&] { editor_.SelectAll(); });
      break;
    default:
      break;
  }
}

}  // namespace yanzhou::ui
