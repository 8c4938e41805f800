/*
 * Turns raw Active Accessibility and UI Automation calls into plain strings, numbers and
 * rectangles that a test can compare directly. The readers ask about the element itself through
 * `Self`, and strings pass through `Take`, which ends their ownership. Failed number reads come
 * back as -1.
 */
#include "memo_accessible_support.h"

namespace yanzhou::ui::testing {

VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// Owns and frees `text`. SysStringLen keeps embedded nulls, and a null BSTR gives an empty string.
std::wstring Take(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

// The first call only measures, the second fills. L"你好" measures 6 bytes; empty text measures 0
// and stays empty.
std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::wstring NameOf(IAccessible* object) {
  BSTR name = nullptr;
  object->get_accName(Self(), &name);
  return Take(name);
}

std::wstring ValueOf(IAccessible* object) {
  BSTR value = nullptr;
  object->get_accValue(Self(), &value);
  return Take(value);
}

LONG RoleOf(IAccessible* object) {
  VARIANT role{};
  return SUCCEEDED(object->get_accRole(Self(), &role)) && role.vt == VT_I4 ? role.lVal : -1;
}

LONG StateOf(IAccessible* object) {
  VARIANT state{};
  return SUCCEEDED(object->get_accState(Self(), &state)) && state.vt == VT_I4 ? state.lVal : -1;
}

std::wstring TextOf(uia::ITextRangeProvider* range) {
  BSTR text = nullptr;
  // -1 asks for the text without a length limit.
  range->GetText(-1, &text);
  return Take(text);
}

std::vector<RECT> RectanglesOf(uia::ITextRangeProvider* range) {
  SAFEARRAY* numbers = nullptr;
  std::vector<RECT> rectangles;
  if (FAILED(range->GetBoundingRectangles(&numbers)) || numbers == nullptr) return rectangles;
  double* at = nullptr;
  SafeArrayAccessData(numbers, reinterpret_cast<void**>(&at));
  // Four doubles make one rectangle: left, top, width, height. {10, 20, 30, 5} becomes the RECT
  // {10, 20, 40, 25}.
  const ULONG count = numbers->rgsabound[0].cElements / 4;
  for (ULONG i = 0; i < count; ++i, at += 4) {
    rectangles.push_back({static_cast<LONG>(at[0]), static_cast<LONG>(at[1]),
                          static_cast<LONG>(at[0] + at[2]), static_cast<LONG>(at[1] + at[3])});
  }
  // The data must be unlocked first, as SafeArrayDestroy refuses a locked array.
  SafeArrayUnaccessData(numbers);
  SafeArrayDestroy(numbers);
  return rectangles;
}

uia::ITextProvider2* TextPatternOf(IRawElementProviderSimple* provider) {
  IUnknown* pattern = nullptr;
  if (FAILED(provider->GetPatternProvider(uia::kTextPattern2, &pattern)) || pattern == nullptr) {
    return nullptr;
  }
  uia::ITextProvider2* text = nullptr;
  pattern->QueryInterface(__uuidof(uia::ITextProvider2), reinterpret_cast<void**>(&text));
  // The queried interface has its own reference, which the caller must release.
  pattern->Release();
  return text;
}

std::wstring StringProperty(IRawElementProviderSimple* provider, PROPERTYID property) {
  VARIANT value{};
  if (FAILED(provider->GetPropertyValue(property, &value)) || value.vt != VT_BSTR) {
    VariantClear(&value);
    // Tells a missing property from an empty string.
    return L"(none)";
  }
  // `Take` frees the BSTR, so the VARIANT must not be cleared as well.
  return Take(value.bstrVal);
}

LONG NumberProperty(IRawElementProviderSimple* provider, PROPERTYID property) {
  VARIANT value{};
  if (FAILED(provider->GetPropertyValue(property, &value))) return -1;
  // VARIANT_TRUE is -1, which would look like a failure, so booleans become 1 or 0.
  if (value.vt == VT_BOOL) return value.boolVal != VARIANT_FALSE ? 1 : 0;
  return value.vt == VT_I4 ? value.lVal : -1;
}

}  // namespace yanzhou::ui::testing
