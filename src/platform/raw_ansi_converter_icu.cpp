#include <unicode/ucnv.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/code_page.h"
#include "platform/raw_ansi_converter.h"

namespace yanzhou::platform {

namespace {

// ICU's table for 932 is IBM's, which moves three control codes about: byte 0x1A reads as
// U+001C, 0x1C as U+007F and 0x7F as U+001A. Windows, like every ANSI code page, keeps
// bytes below 0x80 as they are; these put ICU's answers right.
char16_t WindowsControlCode(char16_t fromIcu) {
  switch (fromIcu) {
    case 0x001C: return 0x001A;
    case 0x007F: return 0x001C;
    case 0x001A: return 0x007F;
    default: return fromIcu;
  }
}

}  // namespace

struct RawAnsiConverter::State {
  UConverter* converter = nullptr;
  bool movesControlCodes = false;
  ~State() {
    if (converter != nullptr) ucnv_close(converter);
  }
};

RawAnsiConverter::RawAnsiConverter(int codePage) : state_(std::make_unique<State>()) {
  const std::string name = "windows-" + std::to_string(codePage);
  UErrorCode status = U_ZERO_ERROR;
  if (codePage > 0) state_->converter = ucnv_open(name.c_str(), &status);
  if (U_FAILURE(status) || state_->converter == nullptr) {
    throw std::invalid_argument("code page " + std::to_string(codePage) + " is not supported");
  }
  // Windows writes "?" for a character that its code page lacks.
  status = U_ZERO_ERROR;
  ucnv_setSubstChars(state_->converter, "?", 1, &status);
  ucnv_setFallback(state_->converter, false);
  state_->movesControlCodes = codePage == 932;
}

RawAnsiConverter::~RawAnsiConverter() = default;

std::string RawAnsiConverter::FromUnicode(char16_t unit) {
  if (unit < 0x80) return std::string(1, static_cast<char>(unit));
  const UChar source[1] = {static_cast<UChar>(unit)};
  char target[8];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(state_->converter);
  const int32_t size =
      ucnv_fromUChars(state_->converter, target, sizeof target, source, 1, &status);
  if (U_FAILURE(status) || size <= 0) return "?";
  return std::string(target, static_cast<std::size_t>(size));
}

std::u16string RawAnsiConverter::ToUnicode(std::string_view bytes) {
  std::u16string result(bytes.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetToUnicode(state_->converter);
  const int32_t size = ucnv_toUChars(state_->converter, reinterpret_cast<UChar*>(result.data()),
                                     static_cast<int32_t>(result.size()), bytes.data(),
                                     static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status) || size < 0) return u"?";
  result.resize(static_cast<std::size_t>(size));
  if (state_->movesControlCodes) {
    for (char16_t& unit : result) unit = WindowsControlCode(unit);
  }
  return result;
}

int PlatformAnsiCodePage() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return AnsiCodePageForLocale(value);
  }
  return AnsiCodePageForLocale("");
}

}  // namespace yanzhou::platform
