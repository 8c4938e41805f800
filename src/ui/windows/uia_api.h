#pragma once

// The parts of UI Automation's provider side that the memo needs and that the compiler's
// Windows headers leave out: the text, text range and value interfaces, their enumerations and
// numbers, and the functions of uiautomationcore.dll, found when first asked for (no import
// library of it comes with the compiler).
#include <ole2.h>
#include <uiautomationcore.h>
#include <windows.h>

namespace yanzhou::ui::uia {

// The object id of WM_GETOBJECT that asks for the provider, and the answer of an element gone.
inline constexpr LONG kRootObjectId = -25;
inline constexpr auto kElementNotAvailable = static_cast<HRESULT>(0x80040201);
inline constexpr auto kInvalidOperation = static_cast<HRESULT>(0x80131509);

enum TextUnit : int {
  TextUnit_Character = 0,
  TextUnit_Format = 1,
  TextUnit_Word = 2,
  TextUnit_Line = 3,
  TextUnit_Paragraph = 4,
  TextUnit_Page = 5,
  TextUnit_Document = 6
};
enum TextPatternRangeEndpoint : int {
  TextPatternRangeEndpoint_Start = 0,
  TextPatternRangeEndpoint_End = 1
};
enum SupportedTextSelection : int {
  SupportedTextSelection_None = 0,
  SupportedTextSelection_Single = 1
};
struct UiaPoint {
  double x;
  double y;
};

inline constexpr PATTERNID kValuePattern = 10002;
inline constexpr PATTERNID kTextPattern = 10014;
inline constexpr PATTERNID kTextPattern2 = 10024;
inline constexpr PROPERTYID kControlTypeProperty = 30003;
inline constexpr PROPERTYID kNameProperty = 30005;
inline constexpr PROPERTYID kHasKeyboardFocusProperty = 30008;
inline constexpr PROPERTYID kIsKeyboardFocusableProperty = 30009;
inline constexpr PROPERTYID kAutomationIdProperty = 30011;
inline constexpr PROPERTYID kIsTextPatternAvailableProperty = 30040;
inline constexpr PROPERTYID kIsValuePatternAvailableProperty = 30043;
inline constexpr PROPERTYID kValueValueProperty = 30045;
inline constexpr PROPERTYID kValueIsReadOnlyProperty = 30046;
inline constexpr PROPERTYID kIsTextPattern2AvailableProperty = 30119;
inline constexpr int kEditControlType = 50004;
inline constexpr EVENTID kAutomationFocusChangedEvent = 20005;
inline constexpr EVENTID kTextSelectionChangedEvent = 20014;
inline constexpr EVENTID kTextChangedEvent = 20015;
inline constexpr TEXTATTRIBUTEID kIsReadOnlyAttribute = 40015;

struct ITextRangeProvider;

struct ITextProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child,
                                                   ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* kind) = 0;
};

struct ITextProvider2 : public ITextProvider {
  virtual HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple* annotation,
                                                        ITextRangeProvider** range) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* isActive, ITextRangeProvider** range) = 0;
};

struct ITextRangeProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** copy) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint,
                                                     ITextRangeProvider* target,
                                                     TextPatternRangeEndpoint targetEndpoint,
                                                     int* order) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value,
                                                  BOOL backward, ITextRangeProvider** found) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                             ITextRangeProvider** found) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attribute,
                                                      VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint,
                                                       TextUnit unit, int count, int* moved) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  MoveEndpointByRange(TextPatternRangeEndpoint endpoint, ITextRangeProvider* target,
                      TextPatternRangeEndpoint targetEndpoint) = 0;
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) = 0;
};

struct IValueProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
};

// The functions of uiautomationcore.dll; each answers as "nobody listens" or fails cleanly
// where the library or the function is missing.
bool ClientsAreListening();
HRESULT RaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID event);
LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                 IRawElementProviderSimple* provider);
HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider);
// The value that says an attribute is not supported; null where the library has none.
IUnknown* NotSupportedValue();
void DisconnectProvider(IRawElementProviderSimple* provider);

}  // namespace yanzhou::ui::uia

__CRT_UUID_DECL(yanzhou::ui::uia::ITextProvider, 0x3589c92c, 0x63f3, 0x4367, 0x99, 0xbb, 0xad, 0xa6,
                0x53, 0xb7, 0x7c, 0xf2)
__CRT_UUID_DECL(yanzhou::ui::uia::ITextProvider2, 0x0dc5e6ed, 0x3e16, 0x4bf1, 0x8f, 0x9a, 0xa9,
                0x79, 0x87, 0x8b, 0xc1, 0x95)
__CRT_UUID_DECL(yanzhou::ui::uia::ITextRangeProvider, 0x5347ad7b, 0xc355, 0x46f8, 0xaf, 0xf5, 0x90,
                0x90, 0x33, 0x58, 0x2f, 0x63)
__CRT_UUID_DECL(yanzhou::ui::uia::IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d,
                0xf7, 0x3a, 0xdb, 0xf6, 0x4a)
