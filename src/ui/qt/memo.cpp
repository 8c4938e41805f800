#include "ui/qt/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <QStyleHints>
#include <cmath>

#include "ui/qt/memo_accessible.h"
#include "ui/qt/qt_strings.h"

namespace yanzhou::ui {
namespace {

constexpr int kMargin = 4;
constexpr int kSideStep = 20;

}  // namespace

Memo::Memo(QWidget* parent)
    : QAbstractScrollArea(parent),
      surface_(font()),
      editor_(surface_, classes_, forms::kQtConventions) {
  InstallMemoAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setInputMethodHints(Qt::ImhMultiLine);
  viewport()->setCursor(Qt::IBeamCursor);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setBackgroundRole(QPalette::Base);
  horizontalScrollBar()->setSingleStep(kSideStep);
  verticalScrollBar()->setSingleStep(1);
  ShowView();
  measureAhead_.start(0, this);
}

Memo::~Memo() = default;

void Memo::setPlainText(const QString& text) {
  preedit_.clear();
  Do([&] { editor_.SetText(ToU16(text)); });
}

void Memo::setReadOnly(bool readOnly) {
  if (readOnly == isReadOnly()) return;
  editor_.SetReadOnly(readOnly);
  NotifyReadOnlyChanged(*this);
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  // Only the focused widget has the input method's attention: reset ends a composition in
  // progress, and the update makes it ask again whether this box takes input.
  if (hasFocus()) {
    QGuiApplication::inputMethod()->reset();
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }
  preedit_.clear();
  viewport()->update();
}

QString Memo::SelectedText() const {
  return FromU16(editor_.SelectedText());
}

void Memo::Select(qsizetype anchor, qsizetype caret) {
  Do([&] { editor_.Select(anchor, caret); });
}

QRect Memo::cursorRect() const {
  QRectF rect = CharacterRect(editor_.Caret());
  // While text is being composed the caret stands inside it: with preeditCursor_ at 2, the
  // rectangle moves right by the width of the first two composed characters.
  if (!preedit_.isEmpty()) {
    rect.translate(QFontMetricsF(font()).horizontalAdvance(preedit_.left(preeditCursor_)), 0);
  }
  rect.setWidth(1);
  return rect.toAlignedRect();
}

void Memo::undo() {
  Do([&] { editor_.Undo(); });
}

void Memo::redo() {
  Do([&] { editor_.Redo(); });
}

void Memo::cut() {
  if (isReadOnly() || !editor_.HasSelection()) return;
  // Copying comes first, because it reads the selection that the deletion removes.
  copy();
  DeleteSelection();
}

void Memo::copy() {
  if (editor_.HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void Memo::paste() {
  if (isReadOnly()) return;
  const QString text = QGuiApplication::clipboard()->text();
  Do([&] { editor_.Paste(ToU16(text)); });
}

void Memo::selectAll() {
  Do([&] { editor_.SelectAll(); });
}

void Memo::DeleteSelection() {
  Do([&] { editor_.DeleteSelection(); });
}

void Memo::Do(const std::function<void()>& calls) {
  const std::uint64_t revision = editor_.TextRevision();
  const forms::MemoPosition caret = editor_.Caret();
  const forms::MemoPosition anchor = editor_.Anchor();
  const QRect area = TextArea();
  editor_.SetViewSize(area.width(), area.height());
  calls();
  const bool changedText = editor_.TextRevision() != revision;
  ShowView();
  if (changedText || editor_.Caret() != caret || editor_.Anchor() != anchor) {
    RestartBlink();
    // Where the platform has a separate selection clipboard, as X11 does, it follows the
    // selection; an empty selection leaves its earlier content alone.
    if (editor_.HasSelection() && QGuiApplication::clipboard()->supportsSelection()) {
      QGuiApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
    }
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
  }
  NotifyAccessibility(changedText, caret, anchor);
  // Emitted last, so that handlers find the view and caret already up to date.
  if (changedText) emit textChanged();
}

// There are no scroll bars to show, but their ranges and values are the view's: the wheel
// moves the view through them.
void Memo::ShowView() {
  // Setting a range can clamp the value and so call scrollContentsBy at once. If the maximum drops
  // from 50 to 10 with the bar at 40, that call would send 10 to the editor before its own
  // position had been read.
  showingView_ = true;
  QScrollBar* down = verticalScrollBar();
  down->setRange(0, static_cast<int>(editor_.LastTopLine()));
  down->setPageStep(static_cast<int>(editor_.PageLines()));
  down->setValue(static_cast<int>(editor_.TopLine()));
  QScrollBar* side = horizontalScrollBar();
  side->setRange(0, static_cast<int>(editor_.LastScrollX()));
  // In a viewport 6 pixels wide the margins leave a width of -2; the page step then stays at 1.
  side->setPageStep(std::max(1, TextArea().width()));
  side->setValue(static_cast<int>(editor_.ScrollX()));
  showingView_ = false;
  viewport()->update();
}

QRect Memo::TextArea() const {
  return viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

forms::MemoPoint Memo::TextPoint(QPointF point) const {
  return {point.x() - kMargin, point.y() - kMargin};
}

QRectF Memo::CharacterRect(qsizetype position) const {
  const forms::MemoPoint at = editor_.PointOf(position);
  return {kMargin + at.x, kMargin + at.y, 0, surface_.LineHeight()};
}

// The caret is drawn up to a pixel left of its place.
QRect Memo::CaretUpdateRect() const {
  return cursorRect().adjusted(-1, 0, 1, 0);
}

void Memo::RestartBlink() {
  caretShown_ = hasFocus();
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash > 0) {
    // The flash time covers a whole on-and-off cycle, so 1000 ms toggles the caret every 500. At
    // zero or below the caret stays lit.
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
  viewport()->update(CaretUpdateRect());
}

void Memo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    surface_.SetFont(font());
    Do([&] { editor_.Remeasure(); });
    measureAhead_.start(0, this);
  }
  QAbstractScrollArea::changeEvent(event);
}

void Memo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const QRect area = TextArea();
  editor_.SetViewSize(area.width(), area.height());
  ShowView();
}

void Memo::scrollContentsBy(int, int) {
  if (showingView_) return;
  editor_.ScrollTo(verticalScrollBar()->value(), horizontalScrollBar()->value());
  viewport()->update();
}

void Memo::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update(CaretUpdateRect());
  } else if (event->timerId() == measureAhead_.timerId()) {
    if (!editor_.MeasureAhead()) measureAhead_.stop();
  } else if (event->timerId() == autoScroll_.timerId()) {
    Do([&] {
      if (!editor_.AutoScroll()) autoScroll_.stop();
    });
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void Memo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
}

void Memo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caretShown_ = false;
  viewport()->update(CaretUpdateRect());
}

QString MemoText(const Memo& memo) {
  return FromU16(forms::MemoDocument::WithCrLf(ToU16(memo.toPlainText())));
}

}  // namespace yanzhou::ui
