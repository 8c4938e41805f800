#pragma once

#include "forms/memo_document.h"
#include "forms/memo_layout.h"

namespace yanzhou::forms {

// A stretch of the text: [start, end).
struct MemoRange {
  MemoPosition start = 0;
  MemoPosition end = 0;
};

// Words as the memo steps over them, within a line: a run of clusters of one class, letters and
// digits, punctuation or spaces alike. A line break is a step of its own.
class MemoWords {
 public:
  MemoWords(const MemoDocument& document, MemoLayout& layout)
      : document_(document), layout_(layout) {}

  // Ctrl+Right: past the word at `position` and the spaces after it.
  MemoPosition NextWordStart(MemoPosition position) const;
  // Ctrl+Left: back over spaces, then to the start of the word before them.
  MemoPosition PreviousWordStart(MemoPosition position) const;
  // The word the cluster at `position` belongs to; with `spacesAfter`, the spaces after it too.
  // Nothing on an empty line.
  MemoRange WordAt(MemoPosition position, bool spacesAfter) const;

 private:
  const MemoDocument& document_;
  MemoLayout& layout_;
};

}  // namespace yanzhou::forms
