// A stretch of the memo's text for UI Automation: read, measured on the screen, moved by the
// units every reader of the memo shares, selected. Its ends are kept inside the text as it is
// when asked, whatever edits came since the reader made it.
#include <algorithm>
#include <string>
#include <utility>

#include "ui/windows/com_counted.h"
#include "ui/windows/memo.h"

namespace yanzhou::ui {
namespace {

using namespace uia;
using forms::MemoPosition;
using forms::MemoTextSpan;
using forms::MemoTextUnit;

MemoTextUnit UnitOf(TextUnit unit) {
  switch (unit) {
    case TextUnit_Character:
      return MemoTextUnit::Character;
    case TextUnit_Format:
      return MemoTextUnit::Format;
    case TextUnit_Word:
      return MemoTextUnit::Word;
    case TextUnit_Line:
      return MemoTextUnit::Line;
    case TextUnit_Paragraph:
      return MemoTextUnit::Paragraph;
    case TextUnit_Page:
      return MemoTextUnit::Page;
    default:
      return MemoTextUnit::Document;
  }
}

class MemoTextRange final : public Counted<ITextRangeProvider> {
 public:
  MemoTextRange(std::shared_ptr<MemoLink> link, MemoTextSpan span)
      : link_(std::move(link)), span_(span) {}

  HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** copy) override {
    *copy = NewMemoTextRange(link_, span_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) override {
    const auto* other = dynamic_cast<const MemoTextRange*>(range);
    if (other == nullptr) return E_INVALIDARG;
    *same = other->span_ == span_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint,
                                             ITextRangeProvider* target,
                                             TextPatternRangeEndpoint targetEndpoint,
                                             int* order) override {
    const auto* other = dynamic_cast<const MemoTextRange*>(target);
    if (other == nullptr) return E_INVALIDARG;
    const MemoPosition here = End(endpoint);
    const MemoPosition there = other->End(targetEndpoint);
    *order = here < there ? -1 : here > there ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) override {
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    span_ = memo->TextUnits().Enclosing(span_.start, UnitOf(unit));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID, VARIANT, BOOL,
                                          ITextRangeProvider** found) override {
    *found = nullptr;  // the text has one format throughout
    return Live() != nullptr ? S_OK : kElementNotAvailable;
  }
  HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                     ITextRangeProvider** found) override;
  HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) override {
    VariantInit(value);
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    if (attribute == kIsReadOnlyAttribute) {
      value->vt = VT_BOOL;
      value->boolVal = memo->Editor().IsReadOnly() ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (IUnknown* notSupported = NotSupportedValue()) {
      value->vt = VT_UNKNOWN;
      value->punkVal = notSupported;
      notSupported->AddRef();
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override;
  HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) override {
    *element = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    *element = memo->Accessibility().Provider(memo->Window());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) override {
    *text = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    if (maxLength < -1) return E_INVALIDARG;
    const MemoTextSpan span = Clamped(*memo);
    std::u16string_view units = memo->Editor().Document().Slice(span.start, span.end);
    if (maxLength >= 0) units = units.substr(0, static_cast<std::size_t>(maxLength));
    *text = SysAllocStringLen(reinterpret_cast<const wchar_t*>(units.data()),
                              static_cast<UINT>(units.size()));
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) override {
    *moved = 0;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    span_ = Clamped(*memo);
    *moved = memo->TextUnits().Move(span_, UnitOf(unit), count);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit,
                                               int count, int* moved) override {
    *moved = 0;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    span_ = Clamped(*memo);
    *moved = memo->TextUnits().MoveEndpoint(span_, endpoint == TextPatternRangeEndpoint_Start,
                                            UnitOf(unit), count);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint,
                                                ITextRangeProvider* target,
                                                TextPatternRangeEndpoint targetEndpoint) override {
    const auto* other = dynamic_cast<const MemoTextRange*>(target);
    if (other == nullptr) return E_INVALIDARG;
    const MemoPosition at = other->End(targetEndpoint);
    if (endpoint == TextPatternRangeEndpoint_Start) {
      span_ = {at, std::max(span_.end, at)};
    } else {
      span_ = {std::min(span_.start, at), at};
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Select() override {
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    const MemoTextSpan span = Clamped(*memo);
    memo->SelectForReader(span.start, span.end);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddToSelection() override { return kInvalidOperation; }
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override { return kInvalidOperation; }
  HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override {
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    memo->ScrollToShow(alignToTop ? span_.start : span_.end);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override {
    *children = SafeArrayCreateVector(VT_UNKNOWN, 0, 0);
    return *children != nullptr ? S_OK : E_OUTOFMEMORY;
  }

 private:
  Memo* Live() const { return link_->memo; }
  MemoPosition End(TextPatternRangeEndpoint endpoint) const {
    return endpoint == TextPatternRangeEndpoint_Start ? span_.start : span_.end;
  }
  MemoTextSpan Clamped(const Memo& memo) const {
    const MemoPosition size = memo.Editor().Document().Size();
    const MemoPosition start = std::clamp<MemoPosition>(span_.start, 0, size);
    return {start, std::clamp<MemoPosition>(span_.end, start, size)};
  }

  std::shared_ptr<MemoLink> link_;
  MemoTextSpan span_;
};

// Each line of the range in view, as left, top, width and height on the screen.
HRESULT MemoTextRange::GetBoundingRectangles(SAFEARRAY** rectangles) {
  *rectangles = nullptr;
  Memo* memo = Live();
  if (memo == nullptr) return kElementNotAvailable;
  const MemoTextSpan span = Clamped(*memo);
  const std::vector<RECT> lines = memo->RectanglesOnScreen(span.start, span.end);
  *rectangles = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(lines.size() * 4));
  if (*rectangles == nullptr) return E_OUTOFMEMORY;
  double* numbers = nullptr;
  SafeArrayAccessData(*rectangles, reinterpret_cast<void**>(&numbers));
  for (const RECT& line : lines) {
    *numbers++ = line.left;
    *numbers++ = line.top;
    *numbers++ = line.right - line.left;
    *numbers++ = line.bottom - line.top;
  }
  SafeArrayUnaccessData(*rectangles);
  return S_OK;
}

// The first (or last) place in the range where the text stands; with ignoreCase, both sides
// are compared in lower case, the range's text copied once for it.
HRESULT MemoTextRange::FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                ITextRangeProvider** found) {
  *found = nullptr;
  Memo* memo = Live();
  if (memo == nullptr) return kElementNotAvailable;
  if (text == nullptr || SysStringLen(text) == 0) return E_INVALIDARG;
  const MemoTextSpan span = Clamped(*memo);
  const std::u16string_view inRange = memo->Editor().Document().Slice(span.start, span.end);
  std::u16string wanted(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
  std::u16string lowered;
  std::u16string_view haystack = inRange;
  if (ignoreCase) {
    lowered.assign(inRange);
    CharLowerBuffW(reinterpret_cast<wchar_t*>(lowered.data()), static_cast<DWORD>(lowered.size()));
    CharLowerBuffW(reinterpret_cast<wchar_t*>(wanted.data()), static_cast<DWORD>(wanted.size()));
    haystack = lowered;
  }
  const std::size_t at = backward ? haystack.rfind(wanted) : haystack.find(wanted);
  if (at == std::u16string_view::npos) return S_OK;
  const MemoPosition start = span.start + static_cast<MemoPosition>(at);
  *found = NewMemoTextRange(link_, {start, start + static_cast<MemoPosition>(wanted.size())});
  return S_OK;
}

}  // namespace

ITextRangeProvider* NewMemoTextRange(std::shared_ptr<MemoLink> link, MemoTextSpan span) {
  return new MemoTextRange(std::move(link), span);
}

}  // namespace yanzhou::ui
