// The small COM objects a text drag needs: the text it carries and the source that sees it
// through.
#include "ui/windows/ole_text.h"

#include <shlobj.h>

#include <cstring>
#include <utility>

#include "ui/windows/com_counted.h"

namespace yanzhou::ui {
namespace {

FORMATETC UnicodeText() {
  return {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

class TextData final : public Counted<IDataObject> {
 public:
  explicit TextData(std::wstring text) : text_(std::move(text)) {}

  // Each call hands out a fresh copy of the text, so the receiver may keep or free it without
  // touching this object.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    const HRESULT offered = QueryGetData(format);
    if (offered != S_OK) return offered;
    // Counts the terminating zero too: "ab" takes three units, 6 bytes.
    const std::size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(memory), text_.c_str(), bytes);
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    // With no releaser named, the memory belongs to the receiver, whose ReleaseStgMedium frees it.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (format->cfFormat != CF_UNICODETEXT) return DV_E_FORMATETC;
    // A caller may accept several media at once, so the global memory bit is tested rather than
    // compared for equality.
    if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    return format->dwAspect == DVASPECT_CONTENT ? S_OK : DV_E_DVASPECT;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // COM wants this pointer cleared even when the call is not implemented.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC format = UnicodeText();
    return SHCreateStdEnumFmtEtc(1, &format, formats);
  }
  // No method changes the text after construction, so there is nothing to notify a listener of.
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::wstring text_;
};

class DropSource final : public Counted<IDropSource> {
 public:
  // Escape is looked at first, so it cancels even if the button is released at the same moment.
  // Only the left button counts: the drag goes on while it is held and drops once it is up.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) == 0 ? DRAGDROP_S_DROP : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

IDataObject* NewTextData(std::wstring text) {
  return new TextData(std::move(text));
}

IDropSource* NewDropSource() {
  return new DropSource;
}

bool CarriesText(IDataObject* data) {
  FORMATETC format = UnicodeText();
  // Compared with S_OK itself, as S_FALSE would also pass a SUCCEEDED test.
  return data != nullptr && data->QueryGetData(&format) == S_OK;
}

// Gives an empty text when there is no data object, when it refuses the format or when its memory
// cannot be locked.
std::wstring TextOf(IDataObject* data) {
  FORMATETC format = UnicodeText();
  STGMEDIUM medium{};
  if (data == nullptr || data->GetData(&format, &medium) != S_OK) return {};
  std::wstring text;
  if (const auto* units = static_cast<const wchar_t*>(GlobalLock(medium.hGlobal))) {
    // At most the memory's size: a text without its terminating zero ends there.
    text.assign(units, wcsnlen(units, GlobalSize(medium.hGlobal) / sizeof(wchar_t)));
    GlobalUnlock(medium.hGlobal);
  }
  // Comes after the copy, since it may free the memory that was read, and also runs when the lock
  // failed.
  ReleaseStgMedium(&medium);
  return text;
}

}  // namespace yanzhou::ui
