#include "ui/qt/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <cmath>

namespace yanzhou::ui {
namespace {

constexpr int kMargin = 4;
constexpr int kCaretWidth = 1;
constexpr int kSideStep = 20;

}  // namespace

Memo::Memo(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setInputMethodHints(Qt::ImhMultiLine);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  horizontalScrollBar()->setSingleStep(kSideStep);
  verticalScrollBar()->setSingleStep(1);
  glyphs_ = std::make_unique<MemoGlyphs>(font());
  UpdateScrollRanges();
}

Memo::~Memo() = default;

void Memo::setPlainText(const QString& text) {
  document_.SetText(text.toStdU16String());
  caret_ = anchor_ = 0;
  goalX_ = 0;
  preedit_.clear();
  TextChanged();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

void Memo::setReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  if (hasFocus()) {
    QGuiApplication::inputMethod()->reset();
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }
  preedit_.clear();
  viewport()->update();
}

QString Memo::SelectedText() const {
  return QStringView(document_.Slice(SelectionStart(), SelectionEnd())).toString();
}

void Memo::Select(qsizetype anchor, qsizetype caret) {
  const qsizetype size = Text().size();
  PlaceCaret(std::clamp<qsizetype>(caret, 0, size), std::clamp<qsizetype>(anchor, 0, size));
}

QRect Memo::cursorRect() const {
  QRectF rect = CharacterRect(caret_);
  if (!preedit_.isEmpty()) {
    rect.translate(QFontMetricsF(font()).horizontalAdvance(preedit_.left(preeditCursor_)), 0);
  }
  rect.setWidth(kCaretWidth);
  return rect.toAlignedRect();
}

void Memo::undo() {
  if (readOnly_ || !document_.CanUndo()) return;
  const MemoDocument::Selection selection = document_.Undo();
  TextChanged();
  PlaceCaret(selection.caret, selection.anchor);
}

void Memo::redo() {
  if (readOnly_ || !document_.CanRedo()) return;
  const MemoDocument::Selection selection = document_.Redo();
  TextChanged();
  PlaceCaret(selection.caret, selection.anchor);
}

void Memo::cut() {
  if (readOnly_ || !HasSelection()) return;
  copy();
  DeleteSelection();
}

void Memo::copy() {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void Memo::paste() {
  if (readOnly_) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (!text.isEmpty())
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text, MemoDocument::EditKind::Other);
}

void Memo::selectAll() {
  PlaceCaret(Text().size(), 0);
}

QStringView Memo::LineText(qsizetype line) const {
  return QStringView(document_.LineText(line));
}

// Every edit goes through here: the text, the caret after it, the signal.
void Memo::Edit(qsizetype from, qsizetype length, const QString& text,
                MemoDocument::EditKind kind) {
  if (length == 0 && text.isEmpty()) return;
  const MemoDocument::Selection selection =
      document_.Replace(from, length, text.toStdU16String(), kind);
  TextChanged();
  PlaceCaret(selection.caret, selection.anchor);
}

void Memo::Type(const QString& text) {
  if (readOnly_) return;
  Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text, MemoDocument::EditKind::Typing);
}

void Memo::DeleteSelection() {
  Edit(SelectionStart(), SelectionEnd() - SelectionStart(), {}, MemoDocument::EditKind::Other);
}

void Memo::PlaceCaret(qsizetype caret, qsizetype anchor, bool keepGoal) {
  caret_ = caret;
  anchor_ = anchor;
  if (!keepGoal) goalX_ = XInLine(caret_);
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  if (HasSelection() && QGuiApplication::clipboard()->supportsSelection()) {
    QGuiApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
  }
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

// The x of a position from its line's start, measured character by character: no shaping.
qreal Memo::XInLine(qsizetype position) const {
  const qsizetype line = document_.LineOf(position);
  const QStringView text = LineText(line);
  const qsizetype end = position - document_.LineStart(line);
  qreal x = 0;
  for (qsizetype at = 0; at < end;) {
    const MemoCluster cluster = glyphs_->ClusterAt(text, at, x);
    x += cluster.width;
    at += cluster.length;
  }
  return x;
}

qsizetype Memo::PositionInLine(qsizetype line, qreal x) const {
  const QStringView text = LineText(line);
  qreal left = 0;
  qsizetype at = 0;
  while (at < text.size()) {
    const MemoCluster cluster = glyphs_->ClusterAt(text, at, left);
    if (x < left + cluster.width / 2) break;
    left += cluster.width;
    at += cluster.length;
  }
  return document_.LineStart(line) + at;
}

qsizetype Memo::PositionAt(QPointF point) const {
  const qreal lineHeight = glyphs_->LineHeight();
  const qsizetype line = std::clamp<qsizetype>(
      verticalScrollBar()->value() +
          static_cast<qsizetype>(std::floor((point.y() - kMargin) / lineHeight)),
      0, document_.LineCount() - 1);
  return PositionInLine(line, point.x() - kMargin + horizontalScrollBar()->value());
}

QRectF Memo::CharacterRect(qsizetype position) const {
  const qsizetype line = document_.LineOf(position);
  const qreal lineHeight = glyphs_->LineHeight();
  return {kMargin - horizontalScrollBar()->value() + XInLine(position),
          kMargin + static_cast<qreal>(line - verticalScrollBar()->value()) * lineHeight, 0,
          lineHeight};
}

int Memo::VisibleLines() const {
  const qreal height = viewport()->height() - 2 * kMargin;
  return std::max(1, static_cast<int>(height / glyphs_->LineHeight()));
}

void Memo::TextChanged() {
  glyphs_->Prepare(Text());
  widestLine_ = 0;
  for (qsizetype line = 0; line < document_.LineCount(); ++line) {
    widestLine_ = std::max(widestLine_, glyphs_->LineWidth(LineText(line)));
  }
  UpdateScrollRanges();
  viewport()->update();
  emit textChanged();
}

// There are no scroll bars to show, but their ranges are the view's: the wheel and the caret
// move the view within them.
void Memo::UpdateScrollRanges() {
  const int visible = VisibleLines();
  verticalScrollBar()->setRange(
      0, std::max<int>(0, static_cast<int>(document_.LineCount()) - visible));
  verticalScrollBar()->setPageStep(visible);
  const int width = viewport()->width() - 2 * kMargin;
  const int widest = static_cast<int>(std::ceil(widestLine_)) + kCaretWidth;
  horizontalScrollBar()->setRange(0, std::max(0, widest - width));
  horizontalScrollBar()->setPageStep(std::max(1, width));
}

// Sideways the view jumps by a quarter of its width at a time, so that typing at the end of a
// long line does not move the whole view with every character.
void Memo::EnsureCaretVisible() {
  const qsizetype line = document_.LineOf(caret_);
  QScrollBar* down = verticalScrollBar();
  if (line < down->value()) down->setValue(static_cast<int>(line));
  if (line >= down->value() + VisibleLines())
    down->setValue(static_cast<int>(line) - VisibleLines() + 1);

  QScrollBar* side = horizontalScrollBar();
  const int width = viewport()->width() - 2 * kMargin;
  const int x = static_cast<int>(std::floor(XInLine(caret_)));
  if (x < side->value()) side->setValue(std::max(0, x - width / 4));
  if (x + kCaretWidth > side->value() + width) side->setValue(x + kCaretWidth - width * 3 / 4);
}

void Memo::RestartBlink() {
  caretShown_ = hasFocus();
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
  viewport()->update(cursorRect());
}

bool Memo::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsOwnKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void Memo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    glyphs_ = std::make_unique<MemoGlyphs>(font());
    TextChanged();
  }
  QAbstractScrollArea::changeEvent(event);
}

void Memo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
}

void Memo::scrollContentsBy(int, int) {
  viewport()->update();
}

void Memo::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  caretShown_ = !caretShown_;
  viewport()->update(cursorRect());
}

void Memo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
}

void Memo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caretShown_ = false;
  viewport()->update(cursorRect());
}

// Only the lines in the exposed rectangle, and in each only the characters inside it.
void Memo::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRectF clip = event->rect();
  const qreal lineHeight = glyphs_->LineHeight();
  const qsizetype top = verticalScrollBar()->value();
  for (qsizetype line = top; line < document_.LineCount(); ++line) {
    const qreal y = kMargin + static_cast<qreal>(line - top) * lineHeight;
    if (y > clip.bottom()) break;
    if (y + lineHeight < clip.top()) continue;
    PaintLine(painter, line, clip);
  }
  if (caretShown_ && hasFocus()) painter.fillRect(cursorRect(), palette().color(QPalette::Text));
}

void Memo::PaintLine(QPainter& painter, qsizetype line, QRectF clip) {
  const QStringView text = LineText(line);
  const qsizetype start = document_.LineStart(line);
  const qreal left = kMargin - horizontalScrollBar()->value();
  const qreal top =
      kMargin + static_cast<qreal>(line - verticalScrollBar()->value()) * glyphs_->LineHeight();
  const qreal baseline = top + glyphs_->Ascent();
  const bool composing = !preedit_.isEmpty() && document_.LineOf(caret_) == line;
  const QPalette& colours = palette();
  painter.setFont(font());
  qreal x = 0;
  qreal shift = 0;  // the composed text pushes what follows the caret to the right
  bool composed = false;
  for (qsizetype at = 0; at <= text.size();) {
    if (composing && !composed && start + at == caret_) {
      QFont underlined = font();
      underlined.setUnderline(true);
      painter.setFont(underlined);
      painter.setPen(colours.color(QPalette::Text));
      painter.drawText(QPointF(left + x, baseline), preedit_);
      painter.setFont(font());
      shift = QFontMetricsF(font()).horizontalAdvance(preedit_);
      composed = true;
    }
    if (at == text.size()) break;
    const MemoCluster cluster = glyphs_->ClusterAt(text, at, x);
    const qreal drawnAt = left + x + shift;
    x += cluster.width;
    at += cluster.length;
    if (drawnAt + cluster.width < clip.left()) continue;
    if (drawnAt > clip.right()) {
      if (!composing || composed) break;
      continue;
    }
    const bool selected =
        start + cluster.position >= SelectionStart() && start + cluster.position < SelectionEnd();
    if (selected) {
      painter.fillRect(QRectF(drawnAt, top, cluster.width, glyphs_->LineHeight()),
                       colours.color(QPalette::Highlight));
    }
    if (text[cluster.position] == QLatin1Char('\t')) continue;
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(QPointF(drawnAt, baseline),
                     text.mid(cluster.position, cluster.length).toString());
  }
}

}  // namespace yanzhou::ui
