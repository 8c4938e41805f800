#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cipher/chinese_text.h"
#include "forms/memo_document.h"
#include "forms/memo_keys.h"
#include "forms/memo_layout.h"
#include "forms/memo_measure.h"
#include "forms/memo_words.h"

namespace yanzhou::forms {

// Where the plain text boxes of the two desktops differ, the memo does as the box of the
// desktop it stands on.
struct MemoConventions {
  // Shift+Up on the first line selects to the text's start and Shift+Down on the last line to
  // its end, as a Qt text box does; a Windows edit control leaves the selection as it is.
  bool selectPastFirstAndLastLine = false;
  // A double-click takes the word with the spaces after it, as a Windows edit control does; a
  // Qt text box takes the word alone.
  bool doubleClickTakesSpacesAfter = false;
};

inline constexpr MemoConventions kQtConventions{.selectPastFirstAndLastLine = true,
                                                .doubleClickTakesSpacesAfter = false};
inline constexpr MemoConventions kWindowsConventions{.selectPastFirstAndLastLine = false,
                                                     .doubleClickTakesSpacesAfter = true};

// A point of the box's text area, from its top left corner, in the surface's units.
struct MemoPoint {
  double x = 0;
  double y = 0;
};

// What a range of one line covers in the text area: from its leftmost end to its rightmost.
struct MemoSpan {
  double left = 0;
  double right = 0;
  double top = 0;
};

enum class MemoClick { Single, Double, Triple };

// What a drag over the memo offers: whether it comes from this box, whether the copy key is
// held, and what its source allows.
struct MemoDropOffer {
  bool fromThisBox = false;
  bool copyKeyHeld = false;
  bool moveAllowed = false;
  bool copyAllowed = false;
};
enum class MemoDropAction { None, Copy, Move };

// The part of a line that is in view: its clusters from the first that reaches into the text
// area to the last that starts in it. A shaped piece is one cluster, with its layout among the
// shaped spans.
struct MemoVisibleLine {
  MemoPosition line = 0;
  MemoPosition lineStart = 0;
  double top = 0;   // in the text area
  double left = 0;  // where the first cluster starts, in the text area
  std::vector<MemoCluster> clusters;
  std::vector<MemoShapedSpan> shaped;
  std::size_t end = 0;  // in the line, after the last of the clusters
};

// A multi-line text box that never wraps, without its toolkit: the text with its undo history,
// the caret and the selection, the view's place in the text (whole lines down, the surface's
// units sideways), and every move and edit the keys and the pointer make. Each front end turns
// its events into these calls, draws what VisibleLinesIn gives and keeps the clipboard and the
// input methods. A move or an edit costs a few passes over the caret's line or the text at
// most, never a pass for each character of a long line.
class MemoEditor {
 public:
  MemoEditor(MemoSurface& surface, const MemoCharacterClasses& classes,
             MemoConventions conventions);

  // The text and the selection.
  const MemoDocument& Document() const { return document_; }
  MemoPosition Caret() const { return caret_; }
  MemoPosition Anchor() const { return anchor_; }
  MemoPosition SelectionStart() const { return std::min(caret_, anchor_); }
  MemoPosition SelectionEnd() const { return std::max(caret_, anchor_); }
  bool HasSelection() const { return caret_ != anchor_; }
  std::u16string_view SelectedText() const;
  // Goes up with every change of the text, so that a front end sees whether a call changed it.
  std::uint64_t TextRevision() const { return revision_; }
  bool IsReadOnly() const { return readOnly_; }
  // Words as Ctrl+Left and Ctrl+Right step over them, for the units screen readers read in.
  const MemoWords& Words() const { return words_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // Replaces the text, forgets the edit history and puts the caret and the view at the start.
  void SetText(std::u16string_view text);
  // What a key of the key table does. Cut, Copy and Paste need the clipboard: the front end
  // carries them out with SelectedText, DeleteSelection and Paste.
  void Run(MemoCommand command);
  // Edits, refused while the box is read-only. Typed text replaces the selection and joins the
  // typing before it into one undo step; a paste is a step of its own.
  void Type(std::u16string_view text);
  void Paste(std::u16string_view text);
  void Replace(MemoPosition from, MemoPosition length, std::u16string_view text,
               MemoDocument::EditKind kind);
  void DeleteSelection();
  void Undo();
  void Redo();
  // Selects [anchor, caret) or (caret, anchor], each end kept inside the text.
  void Select(MemoPosition anchor, MemoPosition caret);
  void SelectAll();

  // The view: the text area's size, whole lines down and the surface's units sideways.
  void SetViewSize(double width, double height);
  // The surface's font changed: every width is measured again.
  void Remeasure();
  // Measures the next few hundred of the Chinese letters the program encrypts that have no
  // width yet, so that the first paste of a text of thousands of distinct ones finds them
  // measured: a platform that measures a character slowly the first time (Wine's font linking
  // takes microseconds a character) then does not stall the window with them. The front end
  // calls it while the window is idle, until it says there is nothing left; a change of font
  // starts it over.
  bool MeasureAhead();
  MemoPosition TopLine() const { return topLine_; }
  double ScrollX() const { return scrollX_; }
  MemoPosition LastTopLine() const;
  double LastScrollX() const;
  // How many whole lines the text area shows: a page.
  MemoPosition PageLines() const;
  void ScrollTo(MemoPosition topLine, double scrollX);
  // Where a caret at `position` stands: its top left corner in the text area.
  MemoPoint PointOf(MemoPosition position);
  // The range from `from` up to `to` or the end of `from`'s line, whichever comes first. In
  // right-to-left text its end stands left of its start; a screen reader is given both ways
  // the same span.
  MemoSpan SpanOf(MemoPosition from, MemoPosition to);
  MemoPosition PositionAt(MemoPoint point);
  // The lines and clusters that reach into a rectangle of the text area.
  std::vector<MemoVisibleLine> VisibleLinesIn(MemoPoint topLeft, MemoPoint bottomRight);

  // The pointer: a press (one, two or three clicks: the caret, a word, a line), the moves
  // while the button is held, and the ticks of a timer that scrolls the view while the
  // pointer stays outside the text area.
  void Press(MemoPoint point, MemoClick click, bool extend);
  void DragTo(MemoPoint point);
  // One step of scrolling towards the pointer, the selection following it; false when there
  // is nothing to scroll for (no drag, or the pointer inside the text area).
  bool AutoScroll();
  // The button let go: a press on the selection that started no drag of it puts the caret
  // where it was pressed, as a plain click does.
  void Release();
  bool PointerOutside() const;

  // Dragging the selection out and dropping text in. A single press on the selected text
  // keeps the selection, so that moving the pointer on can drag it: the front end then starts
  // its platform's drag with SelectedText and says so here.
  bool PressedOnSelection() const { return pressedOnSelection_; }
  void SelectionDragStarted();
  // Where dropped text would go, shown as a second caret while a drag is over the box; none
  // once it has left or dropped, and none while the box is read-only.
  void ShowDropAt(MemoPoint point);
  void HideDrop() { dropCaret_ = -1; }
  bool HasDropCaret() const { return dropCaret_ >= 0; }
  MemoPosition DropCaret() const { return dropCaret_; }
  // Dropped text goes in at the point, the caret after it. With `moveSelection` (a drag of
  // this box's own selection) the selection moves there in one undo step; a drop onto the
  // dragged text itself changes nothing. False when nothing changed (read-only, or no text).
  bool Drop(MemoPoint point, std::u16string_view text, bool moveSelection);
  // What a drop would do, one rule for every desktop: nothing while read-only; this box's own
  // text moves unless the copy key is held; anything else is copied, and so is this box's own
  // text where its drag allows no move.
  MemoDropAction DropActionFor(const MemoDropOffer& offer) const;

 private:
  enum class DragUnit { Character, Word, Line };

  void Edit(MemoPosition from, MemoPosition length, std::u16string_view text,
            MemoDocument::EditKind kind);
  void DeleteTowards(MemoPosition other, MemoDocument::EditKind kind);
  void TextChanged();
  void Measure();
  void MoveCaret(MemoMove move, bool extend);
  bool Target(MemoMove move, bool extend, MemoPosition* target);
  MemoPosition NextCharacter(MemoPosition position);
  MemoPosition PreviousCharacter(MemoPosition position);
  MemoPosition OnLine(MemoPosition line, double x);
  MemoPosition PageTarget(MemoPosition lines);
  double XOf(MemoPosition position);
  // Sets the caret and the anchor; the goal of vertical moves follows the caret unless kept.
  void SetCaret(MemoPosition caret, MemoPosition anchor, bool keepGoal = false);
  // Sets them and scrolls the view to the caret.
  void PlaceCaret(MemoPosition caret, MemoPosition anchor, bool keepGoal = false);
  void EnsureCaretVisible();
  MemoPosition LineAt(double y) const;
  MemoPoint Inside(MemoPoint point) const;
  MemoRange UnitUnder(MemoPoint point, DragUnit unit);
  bool OnSelectedText(MemoPoint point);
  void ExtendTo(MemoPoint point);

  MemoDocument document_;
  MemoLayout layout_;
  MemoWords words_{document_, layout_};
  MemoConventions conventions_;
  std::uint64_t revision_ = 0;
  bool readOnly_ = false;
  MemoPosition caret_ = 0;
  MemoPosition anchor_ = 0;
  double goalX_ = 0;                            // where vertical moves aim, kept across short lines
  char16_t measuredAhead_ = kFirstChineseUnit;  // the first letter MeasureAhead has not taken
  double widestLine_ = 0;
  double width_ = 0;
  double height_ = 0;
  MemoPosition topLine_ = 0;
  double scrollX_ = 0;
  // The x of the last position asked for, good while the text and the widths stay: the caret's
  // place is asked for again and again, and on a long line each answer is a pass over it.
  struct KnownX {
    MemoPosition position = -1;
    std::uint64_t revision = 0;
    double x = 0;
  } knownX_;
  bool dragging_ = false;
  MemoPoint pointer_;
  DragUnit unit_ = DragUnit::Character;
  MemoRange pressed_;  // the word or line a double or triple click took
  bool pressedOnSelection_ = false;
  MemoPosition dropCaret_ = -1;
};

}  // namespace yanzhou::forms
