/*
 * Text helpers for workers: splitting source text into lines and putting a number into a message
 * pattern.
 */
#include "workeroperations/worker_operations.h"

#include "platform/text.h"

namespace yanzhou {

std::vector<std::u16string> SplitSourceLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lineBreak = text.find(u"\r\n", start);
    if (lineBreak == std::u16string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, lineBreak - start));
    // Past both units of the break. "a\r\n\r\nb\r\n" gives "a", "" and "b"; start then equals the
    // size and the loop ends.
    start = lineBreak + 2;
  }
  return lines;
}

std::u16string FormatWithNumber(std::u16string_view pattern, int number) {
  std::u16string text(pattern);
  const std::size_t at = text.find(u"%d");
  if (at != std::u16string::npos) text.replace(at, 2, platform::DecimalText(number));
  return text;
}

}  // namespace yanzhou
