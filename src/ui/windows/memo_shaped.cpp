/*
 * Builds a Uniscribe analysis of one piece of text in the constructor and answers from it: the x
 * of a character, the character or boundary at an x, the width and the drawing. The analysis holds
 * for the context and font it was made with, and the destructor frees it. Without one, the
 * measures are 0 and nothing is drawn.
 */
#include "ui/windows/memo_shaped.h"
// usp10.h builds on windows.h, which the header brings
#include <usp10.h>

#include <algorithm>

namespace yanzhou::ui {
namespace {

constexpr DWORD kAnalysis = SSA_GLYPHS | SSA_FALLBACK;

SCRIPT_STRING_ANALYSIS Analyse(HDC context, const std::wstring& text) {
  // Uniscribe takes no string of length zero, so an empty piece has no analysis.
  if (text.empty()) return nullptr;
  const int length = static_cast<int>(text.size());
  SCRIPT_STRING_ANALYSIS analysis = nullptr;
  // Uniscribe asks for room for one and a half glyphs a character and a few more.
  const HRESULT result =
      ScriptStringAnalyse(context, text.data(), length, length * 3 / 2 + 16, -1, kAnalysis, 0,
                          nullptr, nullptr, nullptr, nullptr, nullptr, &analysis);
  return SUCCEEDED(result) ? analysis : nullptr;
}

}  // namespace

GdiShapedRun::GdiShapedRun(HDC context, std::u16string_view text)
    : text_(text.begin(), text.end()), analysis_(Analyse(context, text_)) {}

GdiShapedRun::~GdiShapedRun() {
  auto analysis = static_cast<SCRIPT_STRING_ANALYSIS>(analysis_);
  if (analysis != nullptr) ScriptStringFree(&analysis);
}

// Before a character, at its leading edge; at the end, at the last one's trailing edge.
double GdiShapedRun::XAt(std::size_t at) const {
  if (analysis_ == nullptr || text_.empty()) return 0;
  // Five characters have places 0 to 5: place 5 is asked for as the trailing edge of character 4,
  // which is its left edge in right-to-left text.
  const bool end = at >= text_.size();
  const int character = static_cast<int>(end ? text_.size() - 1 : at);
  int x = 0;
  ScriptStringCPtoX(static_cast<SCRIPT_STRING_ANALYSIS>(analysis_), character, end ? TRUE : FALSE,
                    &x);
  return x;
}

double GdiShapedRun::Width() const {
  if (analysis_ == nullptr) return 0;
  const SIZE* size = ScriptString_pSize(static_cast<SCRIPT_STRING_ANALYSIS>(analysis_));
  return size != nullptr ? size->cx : 0;
}

std::size_t GdiShapedRun::BoundaryNear(double x) const {
  if (analysis_ == nullptr) return 0;
  int character = 0;
  int trailing = 0;
  ScriptStringXtoCP(static_cast<SCRIPT_STRING_ANALYSIS>(analysis_), static_cast<int>(x), &character,
                    &trailing);
  // Character 2 with trailing 1 gives boundary 3; a sum below 0 or past the end is brought back to
  // the text's edge.
  return static_cast<std::size_t>(
      std::clamp<int>(character + trailing, 0, static_cast<int>(text_.size())));
}

std::size_t GdiShapedRun::CharacterOver(double x) const {
  if (analysis_ == nullptr) return 0;
  int character = 0;
  int trailing = 0;
  ScriptStringXtoCP(static_cast<SCRIPT_STRING_ANALYSIS>(analysis_), static_cast<int>(x), &character,
                    &trailing);
  // Trailing is left out here, so both halves of character 2 give 2.
  return static_cast<std::size_t>(std::clamp<int>(character, 0, static_cast<int>(text_.size())));
}

void GdiShapedRun::Draw(int left, int top, int selectionStart, int selectionEnd) const {
  if (analysis_ == nullptr) return;
  ScriptStringOut(static_cast<SCRIPT_STRING_ANALYSIS>(analysis_), left, top, 0, nullptr,
                  selectionStart, selectionEnd, FALSE);
}

}  // namespace yanzhou::ui
