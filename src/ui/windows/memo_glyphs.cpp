/*
 * Gives the pixel width of characters in one font, asking GDI only for those not yet known. A
 * memory device context keeps the font selected from construction to destruction. WidthAt works
 * out tabs itself, takes single units from a flat table and surrogate pairs from a map, and
 * measures on a miss. Prepare fills the table in batches beforehand, which saves calls but is not
 * required.
 */
#include "ui/windows/memo_glyphs.h"

#include <algorithm>
#include <string>

#include "platform/text.h"

namespace yanzhou::ui {
namespace {

using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

constexpr int kUnmeasured = -1;
// Marks a unit already queued by Prepare, so that a repeated one is measured once: "aab" queues
// "ab".
constexpr int kCollected = -2;
constexpr int kTabStopInCharacters = 8;
// GDI measures a run of at most this many characters in one call.
constexpr std::size_t kMeasuredAtOnce = 4096;

}  // namespace

MemoGlyphs::MemoGlyphs(HFONT font)
    : context_(CreateCompatibleDC(nullptr)),
      previousFont_(SelectObject(context_, font != nullptr ? font : GetStockObject(SYSTEM_FONT))),
      basic_(0x10000, kUnmeasured) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(context_, &metrics);
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
  ascent_ = metrics.tmAscent;
  averageWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
  tabStop_ = averageWidth_ * kTabStopInCharacters;
}

MemoGlyphs::~MemoGlyphs() {
  SelectObject(context_, previousFont_);
  DeleteDC(context_);
}

int MemoGlyphs::WidthAt(std::u16string_view line, std::size_t at, int x) {
  const char16_t unit = line[at];
  // With stops every 56 pixels, a tab at 60 is 52 wide; one exactly on a stop takes the full 56,
  // never zero.
  if (unit == u'\t') return tabStop_ - x % tabStop_;
  if (IsHighSurrogate(unit) && at + 1 < line.size() && IsLowSurrogate(line[at + 1])) {
    return Pair(unit, line[at + 1]);
  }
  if (IsLowSurrogate(unit) && at > 0 && IsHighSurrogate(line[at - 1])) return 0;
  return Unit(unit);
}

void MemoGlyphs::Prepare(std::u16string_view text) {
  std::u16string unknown;
  for (const char16_t unit : text) {
    int& width = basic_[unit];
    if (width != kUnmeasured || IsHighSurrogate(unit) || IsLowSurrogate(unit)) continue;
    width = kCollected;
    unknown += unit;
  }
  std::vector<int> ends(std::min(unknown.size(), kMeasuredAtOnce));
  for (std::size_t from = 0; from < unknown.size(); from += kMeasuredAtOnce) {
    const std::size_t count = std::min(kMeasuredAtOnce, unknown.size() - from);
    SIZE size{};
    const bool measured =
        GetTextExtentExPointW(context_, reinterpret_cast<const wchar_t*>(unknown.data() + from),
                              static_cast<int>(count), 0, nullptr, ends.data(), &size);
    for (std::size_t index = 0; index < count; ++index) {
      // The extents run on from the batch's start: ends of 7 and 15 mean widths of 7 and 8.
      const int start = index == 0 ? 0 : ends[index - 1];
      // After a failed batch the units count as unmeasured again, and Unit measures them singly
      // when asked.
      basic_[unknown[from + index]] = measured ? ends[index] - start : kUnmeasured;
    }
  }
}

int MemoGlyphs::Unit(char16_t unit) {
  int& width = basic_[unit];
  // A failed measurement is stored as 0 and not tried again.
  if (width < 0) {
    SIZE size{};
    const wchar_t character = static_cast<wchar_t>(unit);
    width = GetTextExtentPoint32W(context_, &character, 1, &size) ? size.cx : 0;
  }
  return width;
}

int MemoGlyphs::Pair(char16_t high, char16_t low) {
  // D83D with DE00 gives 0x1F600.
  const char32_t character = 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
  const auto known = supplementary_.find(character);
  if (known != supplementary_.end()) return known->second;
  const wchar_t pair[2]{static_cast<wchar_t>(high), static_cast<wchar_t>(low)};
  SIZE size{};
  const int width = GetTextExtentPoint32W(context_, pair, 2, &size) ? size.cx : 0;
  supplementary_.emplace(character, width);
  return width;
}

}  // namespace yanzhou::ui
