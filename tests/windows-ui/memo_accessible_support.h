#pragma once

#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ui/windows/memo_accessible.h"

namespace yanzhou::ui::testing {

// A COM reference held for a test, let go with it.
template <typename Interface>
class ComHeld {
 public:
  ComHeld() = default;
  explicit ComHeld(Interface* object) : object_(object) {}
  ComHeld(const ComHeld&) = delete;
  ComHeld(ComHeld&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  ComHeld& operator=(const ComHeld&) = delete;
  ~ComHeld() {
    if (object_ != nullptr) object_->Release();
  }
  Interface* operator->() const { return object_; }
  Interface* get() const { return object_; }
  Interface** put() { return &object_; }

 private:
  Interface* object_ = nullptr;
};

VARIANT Self();
std::wstring Take(BSTR text);
std::string Utf8(const std::wstring& text);

// What the memo's Active Accessibility object says.
std::wstring NameOf(IAccessible* object);
std::wstring ValueOf(IAccessible* object);
LONG RoleOf(IAccessible* object);
LONG StateOf(IAccessible* object);

// A range's text and its rectangles on the screen.
std::wstring TextOf(uia::ITextRangeProvider* range);
std::vector<RECT> RectanglesOf(uia::ITextRangeProvider* range);
// The memo's text pattern through its UI Automation provider.
uia::ITextProvider2* TextPatternOf(IRawElementProviderSimple* provider);
std::wstring StringProperty(IRawElementProviderSimple* provider, PROPERTYID property);
LONG NumberProperty(IRawElementProviderSimple* provider, PROPERTYID property);

}  // namespace yanzhou::ui::testing
