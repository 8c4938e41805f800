// Dragging the memo's selection out, and text dropped into the memo: moved within the box,
// copied between boxes and programs, nothing taken while the box is read-only.
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "ui/qt/memo.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui {

void Memo::DragSelectionOut() {
  editor_.SelectionDragStarted();
  auto* data = new QMimeData;
  data->setText(SelectedText());
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // Runs until the drop; a drop back into this box moves the text, handled by dropEvent.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// Whether the drop would be taken, by the editor's rule; if so, its action is set.
bool Memo::TakesDrop(QDropEvent* event) {
  if (!event->mimeData()->hasText()) return false;
  const forms::MemoDropAction action = editor_.DropActionFor({
      .fromThisBox = event->source() == this,
      .copyKeyHeld = (event->modifiers() & Qt::ControlModifier) != 0,
      .moveAllowed = (event->possibleActions() & Qt::MoveAction) != 0,
      .copyAllowed = (event->possibleActions() & Qt::CopyAction) != 0,
  });
  if (action == forms::MemoDropAction::None) return false;
  event->setDropAction(action == forms::MemoDropAction::Move ? Qt::MoveAction : Qt::CopyAction);
  return true;
}

void Memo::dragEnterEvent(QDragEnterEvent* event) {
  if (!TakesDrop(event)) {
    event->ignore();
    return;
  }
  event->accept();
  editor_.ShowDropAt(TextPoint(event->position()));
  viewport()->update();
}

void Memo::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakesDrop(event)) {
    event->ignore();
    editor_.HideDrop();
  } else {
    event->accept();
    editor_.ShowDropAt(TextPoint(event->position()));
  }
  viewport()->update();
}

void Memo::dragLeaveEvent(QDragLeaveEvent* event) {
  editor_.HideDrop();
  viewport()->update();
  event->accept();
}

void Memo::dropEvent(QDropEvent* event) {
  if (!TakesDrop(event)) {
    editor_.HideDrop();
    viewport()->update();
    event->ignore();
    return;
  }
  const bool move = event->dropAction() == Qt::MoveAction;
  const forms::MemoPoint point = TextPoint(event->position());
  const std::u16string text = ToU16(event->mimeData()->text());
  bool dropped = false;
  Do([&] { dropped = editor_.Drop(point, text, move); });
  viewport()->update();
  if (dropped) {
    event->accept();
    setFocus(Qt::OtherFocusReason);
  } else {
    event->ignore();
  }
}

}  // namespace yanzhou::ui
