/*
 * Keeps a text as one string with '\n' breaks, an index of line starts, and a history of edits. An
 * edit is shaped to those breaks, applied to the string, then either merged into the last step or
 * added as a new one. Undo and redo send the recorded texts through the same Apply, so the last
 * change and the line index follow every edit. The first done_ entries of the history are in the
 * text; undo and redo move that boundary without erasing entries.
 */
#include "forms/memo_document.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace yanzhou::forms {
namespace {

using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

// The position must not be negative: the cast would wrap it to a huge index.
std::size_t Index(MemoPosition position) {
  return static_cast<std::size_t>(position);
}

}  // namespace

// Even an empty text gets one line starting at 0, which LineOf and LineStart count on.
MemoDocument::MemoDocument() {
  IndexLines();
}

MemoPosition MemoDocument::LineEnd(MemoPosition line) const {
  const std::size_t next = Index(line) + 1;
  return next < lineStarts_.size() ? lineStarts_[next] - 1 : Size();
}

MemoPosition MemoDocument::LineOf(MemoPosition position) const {
  const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
  return static_cast<MemoPosition>(after - lineStarts_.begin()) - 1;
}

std::u16string_view MemoDocument::LineText(MemoPosition line) const {
  return Slice(LineStart(line), LineEnd(line));
}

// The view points into text_, so it holds only until the next edit.
std::u16string_view MemoDocument::Slice(MemoPosition from, MemoPosition to) const {
  return std::u16string_view(text_).substr(Index(from), Index(to - from));
}

MemoPosition MemoDocument::NextCharacter(MemoPosition position) const {
  if (position >= Size()) return Size();
  // An unpaired surrogate counts as one character.
  const bool pair = position + 1 < Size() && IsHighSurrogate(text_[Index(position)]) &&
                    IsLowSurrogate(text_[Index(position) + 1]);
  return position + (pair ? 2 : 1);
}

MemoPosition MemoDocument::PreviousCharacter(MemoPosition position) const {
  if (position <= 0) return 0;
  const MemoPosition previous = std::min(position, Size()) - 1;
  const bool pair = previous > 0 && IsLowSurrogate(text_[Index(previous)]) &&
                    IsHighSurrogate(text_[Index(previous) - 1]);
  return pair ? previous - 1 : previous;
}

void MemoDocument::SetText(std::u16string_view text) {
  std::u16string replaced = WithMemoBreaks(text);
  lastChange_.from = 0;
  // The size is read before the string is moved from.
  lastChange_.inserted = static_cast<MemoPosition>(replaced.size());
  lastChange_.removed = std::exchange(text_, std::move(replaced));
  edits_.clear();
  done_ = 0;
  IndexLines();
}

MemoDocument::Selection MemoDocument::Replace(MemoPosition from, MemoPosition length,
                                              std::u16string_view inserted, EditKind kind) {
  Edit edit{from, text_.substr(Index(from), Index(length)), WithMemoBreaks(inserted), kind};
  // A new edit discards the undone steps, so that back() below is the last applied edit and a
  // merge leaves done_ correct.
  edits_.erase(edits_.begin() + static_cast<std::ptrdiff_t>(done_), edits_.end());
  Apply(from, length, edit.inserted);
  const MemoPosition caret = from + static_cast<MemoPosition>(edit.inserted.size());
  if (!edits_.empty() && Continues(edits_.back(), edit)) {
    Merge(edits_.back(), std::move(edit));
  } else {
    edits_.push_back(std::move(edit));
    done_ = edits_.size();
  }
  return {caret, caret};
}

// A step goes on while the next edit of its kind starts where it stopped: typing after the
// last typed character, Backspace before the last deleted one, Delete at the same place. An
// edit with a line break in it starts a step of its own.
bool MemoDocument::Continues(const Edit& last, const Edit& next) {
  if (last.kind != next.kind) return false;
  const auto size = [](const std::u16string& text) {
    return static_cast<MemoPosition>(text.size());
  };
  const auto hasBreak = [](const std::u16string& text) {
    return text.find(u'\n') != std::u16string::npos;
  };
  switch (next.kind) {
    case EditKind::Typing:
      // Typing over a selection removes text and so opens a new step.
      return next.removed.empty() && !hasBreak(next.inserted) &&
             last.from + size(last.inserted) == next.from;
    case EditKind::DeletingBackward:
      return next.inserted.empty() && !hasBreak(next.removed) &&
             next.from + size(next.removed) == last.from;
    case EditKind::DeletingForward:
      return next.inserted.empty() && !hasBreak(next.removed) && next.from == last.from;
    case EditKind::Other:
      break;
  }
  return false;
}

void MemoDocument::Merge(Edit& last, Edit&& next) {
  switch (next.kind) {
    case EditKind::Typing:
      last.inserted += next.inserted;
      break;
    case EditKind::DeletingBackward:
      // Backspace runs leftwards: in "abc", removing "c" at 2 and then "b" at 1 becomes "bc" at 1.
      last.from = next.from;
      last.removed.insert(0, next.removed);
      break;
    case EditKind::DeletingForward:
      last.removed += next.removed;
      break;
    case EditKind::Other:
      break;
  }
}

MemoDocument::Selection MemoDocument::Undo() {
  if (!CanUndo()) return {};
  const Edit& edit = edits_[--done_];
  Apply(edit.from, static_cast<MemoPosition>(edit.inserted.size()), edit.removed);
  return {edit.from + static_cast<MemoPosition>(edit.removed.size()), edit.from};
}

MemoDocument::Selection MemoDocument::Redo() {
  if (!CanRedo()) return {};
  const Edit& edit = edits_[done_++];
  Apply(edit.from, static_cast<MemoPosition>(edit.removed.size()), edit.inserted);
  const MemoPosition caret = edit.from + static_cast<MemoPosition>(edit.inserted.size());
  return {caret, caret};
}

std::u16string MemoDocument::WithMemoBreaks(std::u16string_view text) {
  std::u16string shaped;
  shaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit == u'\r') {
      // Skips the LF of a CR LF pair, which would otherwise give a second break.
      if (at + 1 < text.size() && text[at + 1] == u'\n') ++at;
      shaped += u'\n';
    } else if (unit == kLineSeparator || unit == kParagraphSeparator) {
      shaped += u'\n';
    } else {
      shaped += unit;
    }
  }
  return shaped;
}

std::u16string MemoDocument::WithCrLf(std::u16string_view text) {
  std::u16string windows;
  windows.reserve(text.size() +
                  static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')));
  for (const char16_t unit : text) {
    if (unit == u'\n') windows += u'\r';
    windows += unit;
  }
  return windows;
}

void MemoDocument::Apply(MemoPosition from, MemoPosition length, std::u16string_view inserted) {
  lastChange_.from = from;
  // Copied before the replace below overwrites it.
  lastChange_.removed.assign(text_, Index(from), Index(length));
  lastChange_.inserted = static_cast<MemoPosition>(inserted.size());
  text_.replace(Index(from), Index(length), inserted);
  IndexLines();
}

void MemoDocument::IndexLines() {
  lineStarts_.assign(1, 0);
  for (std::size_t at = text_.find(u'\n'); at != std::u16string::npos;
       at = text_.find(u'\n', at + 1)) {
    // A final break opens an empty last line: "a\n" has starts 0 and 2.
    lineStarts_.push_back(static_cast<MemoPosition>(at) + 1);
  }
}

}  // namespace yanzhou::forms
