#pragma once

#include "forms/memo_document.h"
#include "forms/memo_words.h"

namespace yanzhou::forms {

// The steps a screen reader reads the memo in. A format run is a line (the memo has one format),
// and so is a paragraph (lines never wrap); a page is as many lines as the view shows, counted
// from the text's first line.
enum class MemoTextUnit { Character, Format, Word, Line, Paragraph, Page, Document };

// A stretch of the text that a screen reader holds and moves: both ends are positions of the
// text, start <= end.
struct MemoTextSpan {
  MemoPosition start = 0;
  MemoPosition end = 0;
  bool operator==(const MemoTextSpan&) const = default;
};

// Units of the memo's text, written once for every screen reader interface: which unit holds a
// position, where the next and the previous begin, and the moves of a range by units. A word is
// what Ctrl+Right steps over (the word and the spaces after it), a line runs to the start of
// the next, its break included. Each answer costs at most a pass over one line (a page: a
// look-up of its lines), never one over the whole text.
class MemoTextUnits {
 public:
  MemoTextUnits(const MemoDocument& document, const MemoWords& words, MemoPosition pageLines);

  // The unit that holds `position`. At the text's end: the last line (or page, or document)
  // ends there; a character or a word there is empty.
  MemoTextSpan Enclosing(MemoPosition position, MemoTextUnit unit) const;
  // The first start of a unit after `position`, or the text's end.
  MemoPosition NextStart(MemoPosition position, MemoTextUnit unit) const;
  // The last start of a unit before `position`, or 0.
  MemoPosition PreviousStart(MemoPosition position, MemoTextUnit unit) const;

  // Moves a range by `count` units, as a screen reader moves its reading place: an empty range
  // moves as a caret and stays empty; any other goes from the unit at its start and becomes
  // the whole unit it lands on. Returns how many units it moved (negative: backwards).
  int Move(MemoTextSpan& span, MemoTextUnit unit, int count) const;
  // Moves one end by `count` unit boundaries; when it passes the other end, that end follows.
  int MoveEndpoint(MemoTextSpan& span, bool start, MemoTextUnit unit, int count) const;

 private:
  MemoPosition UnitStart(MemoPosition position, MemoTextUnit unit) const;
  MemoPosition Clamp(MemoPosition position) const;
  MemoPosition Page(MemoPosition line) const { return line / pageLines_; }

  const MemoDocument& document_;
  const MemoWords& words_;
  MemoPosition pageLines_;
};

}  // namespace yanzhou::forms
