#pragma once

#include <cstdio>
#include <string>

#include "memo_accessible_support.h"

namespace yanzhou::ui::testing {

// The dumps' lines, printed as UTF-8 for a person to read.
inline void Line(const std::wstring& text) {
  std::printf("%s\n", Utf8(text).c_str());
}

// A text in quotes on one line, its line breaks shown as \r and \n, cut after `longest` units.
inline std::wstring Quoted(const std::wstring& text, size_t longest = std::wstring::npos) {
  std::wstring shown;
  for (const wchar_t unit : text.substr(0, longest)) {
    shown += unit == L'\n'   ? std::wstring(L"\\n")
             : unit == L'\r' ? std::wstring(L"\\r")
                             : std::wstring(1, unit);
  }
  return L"\"" + shown + (text.size() > longest ? L"…" : L"") + L"\"";
}

}  // namespace yanzhou::ui::testing
