// Dragging the memo's selection out, and text dropped into the memo, through OLE: moved
// within the box, copied between boxes and programs, nothing taken while the box is
// read-only.
#include <windowsx.h>

#include <cstdlib>

#include "ui/windows/com_counted.h"
#include "ui/windows/memo.h"
#include "ui/windows/ole_text.h"

namespace yanzhou::ui {
namespace {

std::u16string Units(const std::wstring& text) {
  return {text.begin(), text.end()};
}

}  // namespace

// The memo's side of a drag over it; the memo outlives it, as it revokes it when destroyed.
class MemoDropTarget final : public Counted<IDropTarget> {
 public:
  explicit MemoDropTarget(Memo& memo) : memo_(memo) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at,
                                      DWORD* effect) override {
    carriesText_ = CarriesText(data);
    return DragOver(keys, at, effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override {
    *effect = carriesText_ ? memo_.DropEffect(keys, *effect) : DROPEFFECT_NONE;
    memo_.ShowDropAt(at, *effect != DROPEFFECT_NONE);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    memo_.ShowDropAt({}, false);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
    *effect = carriesText_ ? memo_.DropEffect(keys, *effect) : DROPEFFECT_NONE;
    *effect = memo_.DropAt(at, *effect == DROPEFFECT_NONE ? std::wstring() : TextOf(data), *effect);
    return S_OK;
  }

 private:
  Memo& memo_;
  bool carriesText_ = false;
};

void Memo::TakeDrops() {
  auto* target = new MemoDropTarget(*this);
  if (SUCCEEDED(RegisterDragDrop(window_, target))) {
    dropTarget_ = target;
  } else {
    target->Release();  // no OLE on this thread: the box takes no drops
  }
}

void Memo::StopTakingDrops() {
  if (dropTarget_ == nullptr) return;
  RevokeDragDrop(window_);
  dropTarget_->Release();
  dropTarget_ = nullptr;
}

// The editor's rule, in OLE's effects.
DWORD Memo::DropEffect(DWORD keys, DWORD allowed) const {
  switch (editor_.DropActionFor({
      .fromThisBox = draggingOut_,
      .copyKeyHeld = (keys & MK_CONTROL) != 0,
      .moveAllowed = (allowed & DROPEFFECT_MOVE) != 0,
      .copyAllowed = (allowed & DROPEFFECT_COPY) != 0,
  })) {
    case forms::MemoDropAction::Move:
      return DROPEFFECT_MOVE;
    case forms::MemoDropAction::Copy:
      return DROPEFFECT_COPY;
    case forms::MemoDropAction::None:
      break;
  }
  return DROPEFFECT_NONE;
}

void Memo::ShowDropAt(POINTL screen, bool shown) {
  POINT at{screen.x, screen.y};
  ScreenToClient(window_, &at);
  Do([&] {
    if (shown) {
      editor_.ShowDropAt(TextPoint(MAKELPARAM(at.x, at.y)));
    } else {
      editor_.HideDrop();
    }
  });
}

DWORD Memo::DropAt(POINTL screen, const std::wstring& text, DWORD effect) {
  POINT at{screen.x, screen.y};
  ScreenToClient(window_, &at);
  bool dropped = false;
  Do([&] {
    dropped = editor_.Drop(TextPoint(MAKELPARAM(at.x, at.y)), Units(text),
                           draggingOut_ && effect == DROPEFFECT_MOVE);
  });
  if (!dropped) return DROPEFFECT_NONE;
  SetFocus(window_);
  // A move within this box is done here; the source must not take the text out again.
  return draggingOut_ ? DROPEFFECT_COPY : effect;
}

// The pointer left the press on the selection by more than the system's drag distance.
bool Memo::LeftPressPlace(LPARAM at) const {
  return std::abs(GET_X_LPARAM(at) - pressedAt_.x) > GetSystemMetrics(SM_CXDRAG) ||
         std::abs(GET_Y_LPARAM(at) - pressedAt_.y) > GetSystemMetrics(SM_CYDRAG);
}

// Runs until the drop: a drop back into this box moves the text there; anywhere else it is
// copied, and the box keeps it.
void Memo::DragSelectionOut() {
  editor_.SelectionDragStarted();
  const std::u16string text = forms::MemoDocument::WithCrLf(editor_.SelectedText());
  IDataObject* data = NewTextData(std::wstring(text.begin(), text.end()));
  IDropSource* source = NewDropSource();
  DWORD effect = DROPEFFECT_NONE;
  draggingOut_ = true;
  DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  draggingOut_ = false;
  source->Release();
  data->Release();
}

}  // namespace yanzhou::ui
