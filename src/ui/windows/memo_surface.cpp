/*
 * Measures characters with GDI on a memory context, lays out shaped pieces on that same context,
 * and sorts characters into classes for the editor. SetFont selects the font that later measuring
 * and shaping use and takes the line height from it. Classes come from the system's tables, with
 * those of the basic plane kept after the first question.
 */
#include "ui/windows/memo_surface.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/windows/memo_shaped.h"

namespace yanzhou::ui {
namespace {

// GDI measures a run of at most this many characters in one call.
constexpr std::size_t kMeasuredAtOnce = 4096;

// A character as UTF-16: one unit or a surrogate pair.
std::wstring Units(char32_t character) {
  if (character < 0x10000) return std::wstring(1, static_cast<wchar_t>(character));
  // 0x1F600 leaves 0xF600 above the basic plane: its top ten bits, 0x3D, make 0xD83D and its low
  // ten, 0x200, make 0xDE00.
  const char32_t above = character - 0x10000;
  return {static_cast<wchar_t>(0xD800 + (above >> 10)),
          static_cast<wchar_t>(0xDC00 + (above & 0x3FF))};
}

// Joining punctuation, which Windows's tables file with the other punctuation, counts as part
// of a word, as '_' does in every text box.
bool IsConnector(char32_t character) {
  return character == U'_' || character == 0x203F || character == 0x2040 || character == 0x2054 ||
         character == 0xFE33 || character == 0xFE34 ||
         (character >= 0xFE4D && character <= 0xFE4F) || character == 0xFF3F;
}

// Spaces first, then combining marks, then letters, digits (Chinese characters among the
// letters) and joining punctuation; the rest is punctuation and symbols. Past the basic plane,
// where the tables may say nothing, a character counts as a letter.
forms::CharacterClass Classify(char32_t character, WORD types, WORD marks) {
  using forms::CharacterClass;
  if ((types & (C1_SPACE | C1_BLANK)) != 0) return CharacterClass::Space;
  // Tested before the letters, so that a combining mark the tables also call alphabetic still
  // counts as a mark.
  if ((marks & C3_NONSPACING) != 0) return CharacterClass::Mark;
  if ((types & (C1_ALPHA | C1_DIGIT)) != 0 || (marks & C3_IDEOGRAPH) != 0 ||
      IsConnector(character)) {
    return CharacterClass::Word;
  }
  if (character >= 0x10000 && types == 0) return CharacterClass::Word;
  return CharacterClass::Other;
}

}  // namespace

GdiMemoSurface::GdiMemoSurface()
    : context_(CreateCompatibleDC(nullptr)),
      previousFont_(SelectObject(context_, GetStockObject(SYSTEM_FONT))) {
  SetFont(nullptr);
}

GdiMemoSurface::~GdiMemoSurface() {
  // The memo's font belongs to someone else, so it is taken out of the context before the context
  // goes.
  SelectObject(context_, previousFont_);
  DeleteDC(context_);
}

HGDIOBJ GdiMemoSurface::FontToDraw() const {
  return font_ != nullptr ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT);
}

// The old font leaves the context only here, so its owner must keep it until this returns. Pieces
// shaped earlier still carry the old font's layout. If the metrics cannot be read, they stay zero
// and the line height becomes 1.
void GdiMemoSurface::SetFont(HFONT font) {
  font_ = font;
  SelectObject(context_, FontToDraw());
  TEXTMETRICW metrics{};
  GetTextMetricsW(context_, &metrics);
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
}

double GdiMemoSurface::CharacterWidth(char32_t character) {
  const std::wstring units = Units(character);
  SIZE size{};
  return GetTextExtentPoint32W(context_, units.data(), static_cast<int>(units.size()), &size)
             ? size.cx
             : 0;
}

// Each width goes to the index of its character, so `widths` must be at least as long as
// `characters`. A character outside the basic plane is measured alone without ending the run: for
// A, 0x1F600, B the run is "AB" and its indexes are 0 and 2.
void GdiMemoSurface::MeasureCharacters(std::span<const char32_t> characters,
                                       std::span<double> widths) {
  std::wstring run;
  std::vector<std::size_t> runIndexes;
  std::vector<int> ends(std::min(characters.size(), kMeasuredAtOnce));
  const auto measureRun = [&] {
    SIZE size{};
    // With no pointer for the count that fits, GDI ignores the maximum width of 0 and measures the
    // whole run.
    const bool measured = GetTextExtentExPointW(context_, run.data(), static_cast<int>(run.size()),
                                                0, nullptr, ends.data(), &size) != FALSE;
    for (std::size_t index = 0; index < run.size(); ++index) {
      // GDI gives running totals: ends of 7, 15 and 20 are widths of 7, 8 and 5.
      const int start = index == 0 ? 0 : ends[index - 1];
      const std::size_t each = runIndexes[index];
      widths[each] = measured ? ends[index] - start : CharacterWidth(characters[each]);
    }
    run.clear();
    runIndexes.clear();
  };
  for (std::size_t index = 0; index < characters.size(); ++index) {
    const char32_t character = characters[index];
    // Surrogate values stay out of the run, where two neighbours could be taken for one pair and
    // upset the widths.
    const bool single = character < 0xD800 || (character > 0xDFFF && character < 0x10000);
    if (!single) {
      widths[index] = CharacterWidth(character);
      continue;
    }
    run += static_cast<wchar_t>(character);
    runIndexes.push_back(index);
    if (run.size() == kMeasuredAtOnce) measureRun();
  }
  if (!run.empty()) measureRun();
}

// The piece is tied to this context, so it can be drawn only while the surface lives.
std::shared_ptr<const forms::MemoShapedRun> GdiMemoSurface::Shape(std::u16string_view text) {
  return std::make_shared<GdiShapedRun>(context_, text);
}

forms::CharacterClass WindowsCharacterClasses::ClassOf(char32_t character) const {
  if (character >= 0x10000) {
    const std::wstring units = Units(character);
    WORD types[2]{};
    WORD marks[2]{};
    GetStringTypeW(CT_CTYPE1, units.data(), 2, types);
    GetStringTypeW(CT_CTYPE3, units.data(), 2, marks);
    // The system answers per unit; the entry for the pair's first unit stands for the whole
    // character.
    return Classify(character, types[0], marks[0]);
  }
  if (basicPlane_.empty()) {
    constexpr std::size_t kBasicPlane = 0x10000;
    std::wstring all(kBasicPlane, L'\0');
    // Each unit sits at its own value, so the character itself later serves as the index into the
    // table.
    for (std::size_t unit = 0; unit < kBasicPlane; ++unit) all[unit] = static_cast<wchar_t>(unit);
    std::vector<WORD> types(kBasicPlane);
    std::vector<WORD> marks(kBasicPlane);
    GetStringTypeW(CT_CTYPE1, all.data(), static_cast<int>(kBasicPlane), types.data());
    GetStringTypeW(CT_CTYPE3, all.data(), static_cast<int>(kBasicPlane), marks.data());
    basicPlane_.resize(kBasicPlane);
    for (std::size_t unit = 0; unit < kBasicPlane; ++unit) {
      basicPlane_[unit] = static_cast<std::uint8_t>(
          Classify(static_cast<char32_t>(unit), types[unit], marks[unit]));
    }
  }
  return static_cast<forms::CharacterClass>(basicPlane_[character]);
}

}  // namespace yanzhou::ui
