// The memo for UI Automation: an element of control type Edit, named by its label, with the
// Value pattern and the Text pattern over the editor. The window's host provider gives where it
// is and what surrounds it.
#include <utility>

#include "ui/windows/com_counted.h"
#include "ui/windows/memo.h"

namespace yanzhou::ui {
namespace {

using namespace uia;

HRESULT RangesArray(std::shared_ptr<MemoLink> link, forms::MemoTextSpan span, SAFEARRAY** array) {
  *array = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
  if (*array == nullptr) return E_OUTOFMEMORY;
  ITextRangeProvider* range = NewMemoTextRange(std::move(link), span);
  LONG index = 0;
  const HRESULT put = SafeArrayPutElement(*array, &index, range);
  range->Release();
  return put;
}

void SetBool(VARIANT* value, bool flag) {
  value->vt = VT_BOOL;
  value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT SetString(VARIANT* value, const std::wstring& text) {
  value->vt = VT_BSTR;
  value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return value->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

class MemoProvider final : public Counted<IRawElementProviderSimple>,
                           public ITextProvider2,
                           public IValueProvider {
 public:
  MemoProvider(HWND window, std::shared_ptr<MemoLink> link)
      : window_(window), link_(std::move(link)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(ITextProvider) || id == __uuidof(ITextProvider2)) {
      *object = static_cast<ITextProvider2*>(this);
    } else if (id == __uuidof(IValueProvider)) {
      *object = static_cast<IValueProvider*>(this);
    } else {
      return Counted::QueryInterface(id, object);
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return Counted::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return Counted::Release(); }

  // The element.
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override {
    *provider = nullptr;
    if (Live() == nullptr) return kElementNotAvailable;
    if (pattern == kTextPattern || pattern == kTextPattern2) {
      *provider = static_cast<ITextProvider2*>(this);
    } else if (pattern == kValuePattern) {
      *provider = static_cast<IValueProvider*>(this);
    } else {
      return S_OK;
    }
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
    VariantInit(value);
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    switch (property) {
      case kControlTypeProperty:
        value->vt = VT_I4;
        value->lVal = kEditControlType;
        return S_OK;
      case kNameProperty:
        return SetString(value, memo->LabelText());
      case kAutomationIdProperty:
        return SetString(value, std::to_wstring(GetDlgCtrlID(window_)));
      case kHasKeyboardFocusProperty:
        SetBool(value, GetFocus() == window_);
        return S_OK;
      case kIsKeyboardFocusableProperty:
      case kIsTextPatternAvailableProperty:
      case kIsTextPattern2AvailableProperty:
      case kIsValuePatternAvailableProperty:
        SetBool(value, true);
        return S_OK;
      case kValueIsReadOnlyProperty:
        SetBool(value, memo->Editor().IsReadOnly());
        return S_OK;
      case kValueValueProperty:
        value->vt = VT_BSTR;
        value->bstrVal = MemoTextWithCrLf(memo->Editor().Document());
        return value->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
      default:
        return S_OK;  // empty: the host provider's answer stands
    }
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (Live() == nullptr) {
      *host = nullptr;
      return kElementNotAvailable;
    }
    return HostProviderFromHwnd(window_, host);
  }

  // The text.
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override {
    *ranges = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    const forms::MemoEditor& editor = memo->Editor();
    return RangesArray(link_, {editor.SelectionStart(), editor.SelectionEnd()}, ranges);
  }
  HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override {
    *ranges = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    const forms::MemoEditor& editor = memo->Editor();
    const forms::MemoDocument& document = editor.Document();
    const forms::MemoPosition last =
        std::min(editor.TopLine() + editor.PageLines(), document.LineCount()) - 1;
    return RangesArray(
        link_,
        {document.LineStart(editor.TopLine()), document.LineEnd(std::max(last, editor.TopLine()))},
        ranges);
  }
  HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple*,
                                           ITextRangeProvider** range) override {
    *range = nullptr;
    return E_INVALIDARG;  // the box has no children
  }
  HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** range) override {
    *range = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    const forms::MemoPosition at =
        memo->PositionAtScreenPoint({static_cast<LONG>(point.x), static_cast<LONG>(point.y)});
    *range = NewMemoTextRange(link_, {at, at});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) override {
    *range = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    *range = NewMemoTextRange(link_, {0, memo->Editor().Document().Size()});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* kind) override {
    *kind = SupportedTextSelection_Single;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple*,
                                                ITextRangeProvider** range) override {
    *range = nullptr;
    return E_INVALIDARG;  // nothing in the box is annotated
  }
  HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* isActive, ITextRangeProvider** range) override {
    *range = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    *isActive = GetFocus() == window_;
    const forms::MemoPosition caret = memo->Editor().Caret();
    *range = NewMemoTextRange(link_, {caret, caret});
    return S_OK;
  }

  // The value: the whole text, as the program reads it.
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR text) override {
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text),
                                    text != nullptr ? std::wcslen(text) : 0);
    return memo->ReplaceForReader(0, memo->Editor().Document().Size(), units) ? S_OK
                                                                              : kInvalidOperation;
  }
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* text) override {
    *text = nullptr;
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    *text = MemoTextWithCrLf(memo->Editor().Document());
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override {
    Memo* memo = Live();
    if (memo == nullptr) return kElementNotAvailable;
    *readOnly = memo->Editor().IsReadOnly();
    return S_OK;
  }

 private:
  Memo* Live() const { return link_->memo; }

  HWND window_;
  std::shared_ptr<MemoLink> link_;
};

}  // namespace

IRawElementProviderSimple* NewMemoProvider(HWND window, std::shared_ptr<MemoLink> link) {
  return new MemoProvider(window, std::move(link));
}

}  // namespace yanzhou::ui
