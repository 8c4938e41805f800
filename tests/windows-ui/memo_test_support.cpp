/*
 * Drives a memo in a real window for the tests and reads back what came of it. Strokes and pointer
 * moves become INPUT records that SendInput queues for whichever window has the keyboard or lies
 * under the pointer, so the host window must be in front and its memo focused first. Nothing
 * queued has been handled when such a call returns; a test then waits in Reaches, which pumps
 * messages until the expected state shows. Selection, clipboard and pixels are read directly, the
 * pixels from a bitmap the memo is asked to paint into.
 */
#include "memo_test_support.h"

#include <chrono>

#include "ui/windows/form_font.h"
#include "ui/windows/memo.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

INPUT KeyInput(WORD code, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = code;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// The virtual key stays zero, as KEYEVENTF_UNICODE requires, and the scan field carries the UTF-16
// unit. A character past the basic plane takes two such pairs, one for each surrogate.
INPUT UnicodeInput(wchar_t unit, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = unit;
  input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

// Modifiers go down before the key and come up after it, or the key would arrive bare. Z with
// kCtrl | kShift gives six records: Ctrl down, Shift down, Z down, Z up, Ctrl up, Shift up.
void AddKey(std::vector<INPUT>& inputs, const Key& key) {
  const std::pair<unsigned, WORD> modifiers[] = {
      {kCtrl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};
  for (const auto& [held, code] : modifiers) {
    if ((key.held & held) != 0) inputs.push_back(KeyInput(code, false));
  }
  inputs.push_back(KeyInput(key.code, false));
  inputs.push_back(KeyInput(key.code, true));
  for (const auto& [held, code] : modifiers) {
    if ((key.held & held) != 0) inputs.push_back(KeyInput(code, true));
  }
}

void SendMouse(HWND window, POINT at, DWORD flags) {
  ClientToScreen(window, &at);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 across the primary screen. The added 1 keeps rounding
  // from landing a pixel short: on a width of 1920, x = 100 gives 3413, which scales back to
  // 99.99, while 3414 gives 100.02.
  input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
  SendInput(1, &input, sizeof input);
}

}  // namespace

MemoHost::MemoHost(DWORD memoStyle, SIZE memoSize) : font_(FormFont(Dpi(96))) {
  // A class name can be registered only once in a process, so the static runs this for the first
  // host and later hosts reuse the class.
  static const ATOM registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &MemoHost::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"YanzhouMemoTestHost";
    return RegisterClassExW(&windowClass);
  }();
  (void)registered;
  parent_ = CreateWindowExW(0, L"YanzhouMemoTestHost", L"memo", WS_OVERLAPPEDWINDOW, 40, 40, 400,
                            340, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  memo_ = CreateMemo(parent_, kMemoId, ES_MULTILINE | ES_AUTOHSCROLL | WS_TABSTOP | memoStyle,
                     WS_EX_CLIENTEDGE);
  // Set before the window is shown, so that the focus message of its activation finds the host.
  // Messages sent during creation find null and take the default path.
  SetWindowLongPtrW(parent_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
  SetWindowPos(memo_, nullptr, 10, 10, memoSize.cx, memoSize.cy, SWP_NOZORDER);
  ShowWindow(parent_, SW_SHOW);
  SetForegroundWindow(parent_);
  UpdateWindow(parent_);
}

MemoHost::~MemoHost() {
  // Destroys the memo along with its parent while font_ still exists, since members are released
  // only after this body.
  DestroyWindow(parent_);
}

LRESULT CALLBACK MemoHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = reinterpret_cast<MemoHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (host != nullptr) {
    if (message == WM_COMMAND && LOWORD(wParam) == kMemoId && HIWORD(wParam) == EN_CHANGE) {
      ++host->changes;
      return 0;
    }
    if (message == WM_SETFOCUS) {
      SetFocus(host->memo_);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int MemoHost::LineHeight() const {
  HDC context = GetDC(memo_);
  const HGDIOBJ previous = SelectObject(context, font_.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  SelectObject(context, previous);
  ReleaseDC(memo_, context);
  return metrics.tmHeight;
}

int MemoHost::WidthOf(const std::wstring& text) const {
  HDC context = GetDC(memo_);
  const HGDIOBJ previous = SelectObject(context, font_.get());
  SIZE size{};
  GetTextExtentPoint32W(context, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(context, previous);
  ReleaseDC(memo_, context);
  return size.cx;
}

// Measures each UTF-16 unit alone, so kerning or joining between neighbours does not count and the
// sum can differ from WidthOf.
int MemoHost::SumOfWidths(const std::wstring& text) const {
  int width = 0;
  for (const wchar_t character : text) width += WidthOf(std::wstring(1, character));
  return width;
}

bool MemoHost::HasKeyboard() const {
  return Reaches([this] { return GetFocus() == memo_; });
}

void Press(const std::vector<Stroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const Stroke& stroke : strokes) {
    if (const auto* key = std::get_if<Key>(&stroke)) {
      AddKey(inputs, *key);
      continue;
    }
    for (const wchar_t unit : std::get<std::wstring>(stroke)) {
      inputs.push_back(UnicodeInput(unit, false));
      inputs.push_back(UnicodeInput(unit, true));
    }
  }
  // One call for the whole batch keeps other input from slipping in between its records.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void MovePointer(HWND window, POINT at) {
  SendMouse(window, at, 0);
}

void PressButton(HWND window, POINT at) {
  SendMouse(window, at, MOUSEEVENTF_LEFTDOWN);
}

void ReleaseButton(HWND window, POINT at) {
  SendMouse(window, at, MOUSEEVENTF_LEFTUP);
}

void Click(HWND window, POINT at) {
  PressButton(window, at);
  ReleaseButton(window, at);
}

bool Reaches(const std::function<bool()>& done) {
  return PumpUntil(done, std::chrono::seconds(5));
}

std::ostream& operator<<(std::ostream& out, const Selection& selection) {
  return out << "(" << selection.start << ", " << selection.end << ")";
}

Selection SelectionOf(HWND memo) {
  Selection selection{};
  // The pointers receive full 32-bit positions; the packed return value has room for only 16 bits
  // each.
  SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
               reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

std::wstring ClipboardText() {
  // A busy clipboard yields a text no test expects, so a wait in Reaches simply tries again.
  if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
  std::wstring text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT); memory != nullptr) {
    text = static_cast<const wchar_t*>(GlobalLock(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Sized in bytes with room for the closing zero: two units need 6 bytes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* units = static_cast<wchar_t*>(GlobalLock(memory));
  text.copy(units, text.size());
  units[text.size()] = L'\0';
  GlobalUnlock(memory);
  // Once the clipboard accepts the block, the system owns it, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

namespace {

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

}  // namespace

// The bitmap is ready before the message is sent, and SendMessageW returns only after the memo has
// handled it, so the picture is a snapshot of that moment.
MemoPicture::MemoPicture(HWND memo) : MemoPicture(ClientSize(memo)) {
  SendMessageW(memo, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(context_), PRF_CLIENT);
}

MemoPicture::MemoPicture(SIZE size) : width_(size.cx), height_(size.cy) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width_;
  format.bmiHeader.biHeight = -height_;  // top row first
  format.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel, rows need no padding, which lets At index by y * width + x.
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  context_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateDIBSection(context_, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  previous_ = SelectObject(context_, bitmap_);
  pixels_ = static_cast<const DWORD*>(bits);
}

MemoPicture::~MemoPicture() {
  // A bitmap cannot be deleted while selected into a context, so the earlier one goes back first.
  // Deleting it also frees the memory pixels_ points to.
  SelectObject(context_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(context_);
}

// A DIB holds blue, green, red from the low byte up; a COLORREF red, green, blue.
// What was drawn into the context reaches the pixels once GDI has flushed it.
COLORREF MemoPicture::At(int x, int y) const {
  GdiFlush();
  const DWORD pixel = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(x)];
  // A pixel of 0x00112233 has red 0x11, green 0x22 and blue 0x33, and becomes the COLORREF
  // 0x00332211.
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool MemoPicture::ColumnHasInk(int x, COLORREF background) const {
  for (int y = 0; y < height_; ++y) {
    if (At(x, y) != background) return true;
  }
  return false;
}

}  // namespace yanzhou::ui::testing
