/*
 * Splits a line into clusters and gives each its class and width, keeping what the surface and the
 * class tables answer so that later lookups need no call. Basic plane characters sit in flat
 * arrays indexed by their code, the rest in hash maps. ClusterAt joins NextCluster's length with
 * Width's measure. Prepare is optional: it fills in bulk what Width would otherwise ask for one by
 * one. After a font change Forget has to run, or the old widths stay in use.
 */
#include "forms/memo_layout.h"

#include <cmath>
#include <string>

#include "platform/text.h"

namespace yanzhou::forms {
namespace {

constexpr std::size_t kBasicPlane = 0x10000;
constexpr double kUnmeasured = -1.0;
// Negative like kUnmeasured, so Width still measures a character left in this state, but different
// from it, so Prepare lists a repeated character once.
constexpr double kAsked = -2.0;  // in the batch being measured
constexpr std::uint8_t kUnknownClass = 0xFF;
constexpr int kTabStopInSpaces = 8;

bool IsSurrogate(char16_t unit) {
  return platform::IsHighSurrogate(unit) || platform::IsLowSurrogate(unit);
}

}  // namespace

// `at` must be less than the text's size.
char32_t CodePointAt(std::u16string_view text, std::size_t at, std::size_t* length) {
  const char16_t unit = text[at];
  if (platform::IsHighSurrogate(unit) && at + 1 < text.size() &&
      platform::IsLowSurrogate(text[at + 1])) {
    *length = 2;
    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
           (static_cast<char32_t>(text[at + 1]) - 0xDC00);
  }
  *length = 1;
  return unit;
}

MemoLayout::MemoLayout(MemoSurface& surface, const MemoCharacterClasses& classes)
    : surface_(surface),
      classes_(classes),
      basicWidths_(kBasicPlane, kUnmeasured),
      basicClasses_(kBasicPlane, kUnknownClass) {}

CharacterClass MemoLayout::ClassOf(char32_t character) {
  if (character < kBasicPlane) {
    std::uint8_t& known = basicClasses_[character];
    if (known == kUnknownClass) known = static_cast<std::uint8_t>(classes_.ClassOf(character));
    return static_cast<CharacterClass>(known);
  }
  const auto [entry, added] = otherClasses_.try_emplace(character, CharacterClass::Other);
  if (added) entry->second = classes_.ClassOf(character);
  return entry->second;
}

CharacterClass MemoLayout::ClusterClass(std::u16string_view line, std::size_t at) {
  std::size_t length = 0;
  const CharacterClass first = ClassOf(CodePointAt(line, at, &length));
  return first == CharacterClass::Mark ? CharacterClass::Word : first;
}

// Marks are drawn with the character they follow and take no room of their own.
MemoCluster MemoLayout::ClusterAt(std::u16string_view line, std::size_t at, double x) {
  std::size_t length = 0;
  const char32_t first = CodePointAt(line, at, &length);
  double width = 0;
  if (first == U'\t') {
    if (tabStop_ == 0) tabStop_ = Width(U' ') * kTabStopInSpaces;
    // A tab standing exactly on a stop goes on to the next: with stops 40 apart, x = 40 gives 40
    // and x = 50 gives 30.
    width = tabStop_ > 0 ? (std::floor(x / tabStop_) + 1) * tabStop_ - x : 0;
  } else {
    width = Width(first);
  }
  return {at, NextCluster(line, at) - at, width};
}

std::size_t MemoLayout::NextCluster(std::u16string_view line, std::size_t at) {
  std::size_t length = 0;
  CodePointAt(line, at, &length);
  at += length;
  while (at < line.size()) {
    const char32_t next = CodePointAt(line, at, &length);
    if (ClassOf(next) != CharacterClass::Mark) break;
    at += length;
  }
  return at;
}

// Steps back over marks to the character that carries them; marks with nothing before them end at
// 0, and so does a call with 0.
std::size_t MemoLayout::PreviousCluster(std::u16string_view line, std::size_t at) {
  while (at > 0) {
    --at;
    if (at > 0 && platform::IsLowSurrogate(line[at]) && platform::IsHighSurrogate(line[at - 1])) {
      --at;
    }
    std::size_t length = 0;
    if (ClassOf(CodePointAt(line, at, &length)) != CharacterClass::Mark) break;
  }
  return at;
}

void MemoLayout::Prepare(std::u16string_view text) {
  std::u32string unknown;
  for (const char16_t unit : text) {
    double& width = basicWidths_[unit];
    // Half a surrogate pair is no character to measure here; Width takes the whole pair when it is
    // first placed.
    if (width != kUnmeasured || IsSurrogate(unit) || unit == u'\n') continue;
    width = kAsked;
    unknown += unit;
  }
  if (unknown.empty()) return;
  std::vector<double> widths(unknown.size());
  surface_.MeasureCharacters(unknown, widths);
  for (std::size_t index = 0; index < unknown.size(); ++index) {
    basicWidths_[unknown[index]] = widths[index];
  }
}

// The classes stay, since they do not depend on the font. runs_ and keptRuns_ go together because
// the map holds iterators into the list.
void MemoLayout::Forget() {
  tabStop_ = 0;
  basicWidths_.assign(kBasicPlane, kUnmeasured);
  otherWidths_.clear();
  runs_.clear();
  keptRuns_.clear();
}

double MemoLayout::Width(char32_t character) {
  if (character < kBasicPlane) {
    double& width = basicWidths_[character];
    if (width < 0) width = surface_.CharacterWidth(character);
    return width;
  }
  const auto [entry, added] = otherWidths_.try_emplace(character, 0.0);
  if (added) entry->second = surface_.CharacterWidth(character);
  return entry->second;
}

}  // namespace yanzhou::forms
