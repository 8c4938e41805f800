/*
 * Decodes a picture from the program's resources or from a file into a bitmap of the requested
 * size, and stretches a bitmap into a device context. Both loaders start COM, make an imaging
 * factory and a decoder, and hand these to ScaledBitmap, which chains frame, scaler and format
 * converter and copies the outcome into a DIB section. The resource loader drops the reason for a
 * failure, while the file loader turns it into text. The caller owns the returned bitmap.
 */
#include "ui/windows/background.h"

#include <objbase.h>
#include <wincodec.h>

#include "resource_ids.h"

namespace yanzhou::ui {
namespace {

// One owner for a COM interface pointer.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  // Gives a COM call the slot to fill with a reference it has already counted. Use it only while
  // the pointer is empty, since an earlier value would not be released.
  Interface** out() { return &pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

// COM for the calling thread, for as long as the decoding takes.
class ComScope {
 public:
  // On a thread already in a single-threaded apartment this gives S_FALSE, which counts as success
  // and still needs its CoUninitialize. On a thread in another apartment model it fails, and then
  // there is nothing to undo.
  ComScope() : ready_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (ready_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool ready_;
};

// The first frame of a decoder, scaled and turned into a 32-bit top-down DIB section.
HRESULT ScaledBitmap(IWICImagingFactory& factory, IWICBitmapDecoder& decoder, int width, int height,
                     GdiObject<HBITMAP>& result) {
  ComPointer<IWICBitmapFrameDecode> frame;
  HRESULT status = decoder.GetFrame(0, frame.out());
  if (FAILED(status)) return status;
  ComPointer<IWICBitmapScaler> scaler;
  status = factory.CreateBitmapScaler(scaler.out());
  if (FAILED(status)) return status;
  status = scaler->Initialize(frame.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                              WICBitmapInterpolationModeFant);
  if (FAILED(status)) return status;
  ComPointer<IWICFormatConverter> converter;
  status = factory.CreateFormatConverter(converter.out());
  if (FAILED(status)) return status;
  status = converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                 nullptr, 0.0, WICBitmapPaletteTypeCustom);
  if (FAILED(status)) return status;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory, the order in which CopyPixels writes.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!bitmap) return E_OUTOFMEMORY;
  // DIB rows are padded to a multiple of four bytes; at four bytes a pixel no padding arises, so
  // 321 pixels take 1284 bytes.
  const UINT stride = static_cast<UINT>(width) * 4;
  status = converter->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height),
                                 static_cast<BYTE*>(pixels));
  if (FAILED(status)) return status;
  // Handed over only after the copy has succeeded, so the failure returns leave the caller's
  // bitmap untouched.
  result = std::move(bitmap);
  return S_OK;
}

HRESULT CreateFactory(ComPointer<IWICImagingFactory>& factory) {
  return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                          IID_PPV_ARGS(factory.out()));
}

std::wstring SystemMessage(HRESULT status) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  // FormatMessageW allocated the buffer, hence LocalFree; when it found no text the pointer is
  // still null and this does nothing.
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  // A status without a system text is shown as its code: ten characters and the terminator, which
  // fit in the 16.
  if (message.empty()) {
    wchar_t code[16];
    wsprintfW(code, L"0x%08X", static_cast<unsigned>(status));
    message = code;
  }
  return message;
}

}  // namespace

GdiObject<HBITMAP> BackgroundPicture(int width, int height) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(IDR_BACKGROUND), RT_RCDATA);
  HGLOBAL loaded = resource != nullptr ? LoadResource(instance, resource) : nullptr;
  auto* bytes = loaded != nullptr ? static_cast<BYTE*>(LockResource(loaded)) : nullptr;
  if (bytes == nullptr) return {};
  // Declared before the interface pointers and so destroyed after them, because they must be
  // released before COM is closed.
  const ComScope com;
  ComPointer<IWICImagingFactory> factory;
  if (FAILED(CreateFactory(factory))) return {};
  ComPointer<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(bytes, SizeofResource(instance, resource)))) {
    return {};
  }
  ComPointer<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out()))) {
    return {};
  }
  GdiObject<HBITMAP> picture;
  // The status can go unread: on failure the picture is still empty, which is how the caller
  // learns of it.
  ScaledBitmap(*factory.get(), *decoder.get(), width, height, picture);
  return picture;
}

GdiObject<HBITMAP> PictureFromFile(const std::wstring& path, int width, int height,
                                   std::wstring& failure) {
  const ComScope com;
  ComPointer<IWICImagingFactory> factory;
  HRESULT status = CreateFactory(factory);
  ComPointer<IWICBitmapDecoder> decoder;
  if (SUCCEEDED(status)) {
    status = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.out());
  }
  GdiObject<HBITMAP> picture;
  if (SUCCEEDED(status))
    status = ScaledBitmap(*factory.get(), *decoder.get(), width, height, picture);
  if (FAILED(status)) failure = SystemMessage(status);
  return picture;
}

void DrawPicture(HDC context, HBITMAP picture, const RECT& area) {
  HDC source = CreateCompatibleDC(context);
  const HGDIOBJ previous = SelectObject(source, picture);
  BITMAP size{};
  GetObjectW(picture, sizeof size, &size);
  SetStretchBltMode(context, HALFTONE);
  StretchBlt(context, area.left, area.top, area.right - area.left, area.bottom - area.top, source,
             0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  // The caller's bitmap is taken out of the temporary context before that is deleted, so it can be
  // selected elsewhere again.
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace yanzhou::ui
