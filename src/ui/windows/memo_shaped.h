#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "forms/memo_measure.h"

namespace yanzhou::ui {

// A stretch of a memo line laid out by Uniscribe as an edit control lays out its line: left to
// right, right-to-left runs in the order they are read, letters joined, marks stacked, glyphs
// missing from the memo's font taken from a font that has them. Laid out once, on the
// surface's context, and drawn there as often as needed.
class GdiShapedRun final : public forms::MemoShapedRun {
 public:
  GdiShapedRun(HDC context, std::u16string_view text);
  GdiShapedRun(const GdiShapedRun&) = delete;
  GdiShapedRun& operator=(const GdiShapedRun&) = delete;
  ~GdiShapedRun() override;

  double XAt(std::size_t at) const override;
  double Width() const override;
  std::size_t BoundaryNear(double x) const override;
  std::size_t CharacterOver(double x) const override;
  // Its top left corner at (left, top) of the context it was laid out on; [selectionStart,
  // selectionEnd) on the highlight, split where the selected text reads in both directions.
  void Draw(int left, int top, int selectionStart, int selectionEnd) const;

 private:
  std::wstring text_;
  void* analysis_ = nullptr;  // a SCRIPT_STRING_ANALYSIS, null when Uniscribe refused the text
};

}  // namespace yanzhou::ui
