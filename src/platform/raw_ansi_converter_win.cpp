#include <windows.h>

#include <array>
#include <stdexcept>
#include <string>

#include "platform/raw_ansi_converter.h"

namespace yanzhou::platform {
namespace {

// Code pages whose conversion refuses WC_NO_BEST_FIT_CHARS and lpUsedDefaultChar; for them
// a round trip tells whether a character was carried.
bool TakesNoBestFitFlag(int codePage) {
  switch (codePage) {
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 52936:
    case 54936:
    case 65000:
    case 65001:
      return false;
    default:
      return !(codePage >= 57002 && codePage <= 57011);
  }
}

// CP_ACP, CP_OEMCP, CP_MACCP and CP_THREAD_ACP stand for other code pages, and the symbol
// page converts nothing the way a text needs; a number is taken only when it names a code
// page that really converts.
bool ConvertsText(int codePage) {
  if (codePage <= CP_THREAD_ACP || codePage == CP_SYMBOL) return false;
  const auto page = static_cast<UINT>(codePage);
  if (::IsValidCodePage(page) == 0) return false;
  const wchar_t letter = L'A';
  char byte = 0;
  return ::WideCharToMultiByte(page, 0, &letter, 1, &byte, 1, nullptr, nullptr) == 1 && byte == 'A';
}

}  // namespace

struct RawAnsiConverter::State {
  UINT codePage = 0;
  bool noBestFit = true;
};

RawAnsiConverter::RawAnsiConverter(int codePage) : state_(std::make_unique<State>()) {
  if (!ConvertsText(codePage)) {
    throw std::invalid_argument("code page " + std::to_string(codePage) + " is not supported");
  }
  state_->codePage = static_cast<UINT>(codePage);
  state_->noBestFit = TakesNoBestFitFlag(codePage);
}

RawAnsiConverter::~RawAnsiConverter() = default;

std::string RawAnsiConverter::FromUnicode(char16_t unit) {
  const wchar_t wide = static_cast<wchar_t>(unit);
  std::array<char, 8> bytes{};
  BOOL usedDefault = FALSE;
  // Without WC_NO_BEST_FIT_CHARS Windows would turn, say, U+0101 into "a" under 1252 and
  // report nothing; with it, such a character becomes the default character and says so.
  const int size = ::WideCharToMultiByte(
      state_->codePage, state_->noBestFit ? WC_NO_BEST_FIT_CHARS : 0, &wide, 1, bytes.data(),
      static_cast<int>(bytes.size()), nullptr, state_->noBestFit ? &usedDefault : nullptr);
  if (size <= 0 || usedDefault != FALSE) return "?";
  std::string result(bytes.data(), static_cast<std::size_t>(size));
  if (!state_->noBestFit && ToUnicode(result) != std::u16string(1, unit)) return "?";
  return result;
}

std::u16string RawAnsiConverter::ToUnicode(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > 0x10000) throw std::length_error("too many bytes to convert at once");
  const int byteCount = static_cast<int>(bytes.size());
  // Flags 0: a byte sequence the code page does not define reads as its default Unicode
  // character, as everywhere else on Windows, instead of failing the whole conversion.
  const int size = ::MultiByteToWideChar(state_->codePage, 0, bytes.data(), byteCount, nullptr, 0);
  if (size <= 0) return u"?";
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(state_->codePage, 0, bytes.data(), byteCount, wide.data(), size);
  return std::u16string(wide.begin(), wide.end());
}

int PlatformAnsiCodePage() {
  return static_cast<int>(::GetACP());
}

}  // namespace yanzhou::platform
