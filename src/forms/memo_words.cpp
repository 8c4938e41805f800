/*
 * Finds where words begin and end inside one line of the memo's text. Each search asks the
 * document for the line holding the position, turns the position into an offset in that line's
 * text, walks cluster by cluster while the class stays the same, and adds the line's start back at
 * the end. A walk does not leave its line; only the two stepping functions cross a break, by
 * moving one position.
 */
#include "forms/memo_words.h"

#include <algorithm>
#include <cstddef>

namespace yanzhou::forms {
namespace {

// Needs `position` at or after `lineStart`: the result is unsigned, so a smaller position would
// wrap to a huge offset.
std::size_t InLine(MemoPosition position, MemoPosition lineStart) {
  return static_cast<std::size_t>(position - lineStart);
}

}  // namespace

MemoPosition MemoWords::NextWordStart(MemoPosition position) const {
  const MemoPosition line = document_.LineOf(position);
  const MemoPosition start = document_.LineStart(line);
  // At the line's end the step crosses the break; the minimum keeps the last line's end from
  // passing the document's size.
  if (position >= document_.LineEnd(line)) return std::min(position + 1, document_.Size());
  const std::u16string_view text = document_.LineText(line);
  std::size_t at = InLine(position, start);
  // The starting class may be any. In "ab, cd" a step from 0 stops at 2, before the comma; from 2
  // it passes the comma and the space and stops at 4.
  const CharacterClass word = layout_.ClusterClass(text, at);
  while (at < text.size() && layout_.ClusterClass(text, at) == word) {
    at = layout_.NextCluster(text, at);
  }
  while (at < text.size() && layout_.ClusterClass(text, at) == CharacterClass::Space) {
    at = layout_.NextCluster(text, at);
  }
  return start + static_cast<MemoPosition>(at);
}

MemoPosition MemoWords::PreviousWordStart(MemoPosition position) const {
  const MemoPosition line = document_.LineOf(position);
  const MemoPosition start = document_.LineStart(line);
  // From a line's start the step goes back over the break; at position 0 it stays there.
  if (position <= start) return std::max<MemoPosition>(position - 1, 0);
  const std::u16string_view text = document_.LineText(line);
  std::size_t at = InLine(position, start);
  // Class of the cluster that ends at `end`. It needs a cluster there, so the loops test `at > 0`
  // first.
  const auto classBefore = [&](std::size_t end) {
    return layout_.ClusterClass(text, layout_.PreviousCluster(text, end));
  };
  while (at > 0 && classBefore(at) == CharacterClass::Space) at = layout_.PreviousCluster(text, at);
  // Only spaces stood before the position, so there is no cluster left to take a class from.
  if (at == 0) return start;
  const CharacterClass word = classBefore(at);
  while (at > 0 && classBefore(at) == word) at = layout_.PreviousCluster(text, at);
  return start + static_cast<MemoPosition>(at);
}

MemoRange MemoWords::WordAt(MemoPosition position, bool spacesAfter) const {
  const MemoPosition line = document_.LineOf(position);
  const MemoPosition start = document_.LineStart(line);
  const std::u16string_view text = document_.LineText(line);
  if (text.empty()) return {position, position};
  std::size_t first = std::min(InLine(position, start), text.size());
  // No cluster begins at the line's end, so the last one of the line counts. The check for an
  // empty text above ensures that there is one.
  if (first == text.size()) first = layout_.PreviousCluster(text, first);
  const CharacterClass word = layout_.ClusterClass(text, first);
  std::size_t last = layout_.NextCluster(text, first);
  while (first > 0 && layout_.ClusterClass(text, layout_.PreviousCluster(text, first)) == word) {
    first = layout_.PreviousCluster(text, first);
  }
  while (last < text.size() && layout_.ClusterClass(text, last) == word) {
    last = layout_.NextCluster(text, last);
  }
  while (spacesAfter && last < text.size() &&
         layout_.ClusterClass(text, last) == CharacterClass::Space) {
    last = layout_.NextCluster(text, last);
  }
  return {start + static_cast<MemoPosition>(first), start + static_cast<MemoPosition>(last)};
}

}  // namespace yanzhou::forms
