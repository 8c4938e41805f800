#pragma once

#include <string>
#include <string_view>

namespace yanzhou::platform {

// The program keeps paths and console text in UTF-8; Windows takes them as UTF-16 through
// its W functions, which is what lets folder names in any script work whatever the ANSI
// code page. Ill-formed input turns into U+FFFD either way instead of failing.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace yanzhou::platform
