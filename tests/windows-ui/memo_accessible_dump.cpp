// Prints what screen readers get from the main window once 你好 世界 hello world is typed into
// 源串: the Active Accessibility answers of both boxes and the progress bar, the UI Automation
// provider's answers, and what the system's own UI Automation client reads of the box.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "dump_lines.h"
#include "memo_accessible_support.h"
#include "memo_test_support.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

using namespace std::chrono_literals;
using MemoAccessibleDump = WinUiTest;

// Each rectangle is appended with a leading space, so callers put no separator before the result.
// Edges become origin and size: left 10, top 20, right 50, bottom 36 gives " [10,20 40x16]".
std::wstring Rectangles(uia::ITextRangeProvider* range) {
  std::wstring shown;
  for (const RECT& r : RectanglesOf(range)) {
    shown += L" [" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
             std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L"]";
  }
  // A range without rectangles still prints a word, so its line can't be mistaken for a cut-off
  // one.
  return shown.empty() ? L" (none)" : shown;
}

// Asks for the window's client object over Active Accessibility, which works for any control,
// whether it answers itself or the system's standard proxy does. A failure costs one line of
// output and the dumps after it still run.
void DumpAccessible(const wchar_t* what, HWND window) {
  ComHeld<IAccessible> object;
  const HRESULT found =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(object.put()));
  if (FAILED(found)) {
    Line(std::wstring(L"MSAA ") + what + L": AccessibleObjectFromWindow failed");
    return;
  }
  long left = 0, top = 0, width = 0, height = 0;
  object->accLocation(&left, &top, &width, &height, Self());
  wchar_t role[64] = {};
  GetRoleTextW(static_cast<DWORD>(RoleOf(object.get())), role, 64);
  wchar_t state[128] = {};
  std::wstring states;
  // Tests one state bit at a time, because GetStateTextW names a single bit per call. A state of
  // 0x00100004 passes at 0x4 and at 0x100000 and prints two names joined by a comma. The shift
  // after 0x40000000 gives 0x80000000, which ends the loop.
  for (DWORD bit = 1; bit != 0 && bit <= 0x40000000; bit <<= 1) {
    if ((StateOf(object.get()) & static_cast<LONG>(bit)) == 0) continue;
    GetStateTextW(bit, state, 128);
    states += std::wstring(states.empty() ? L"" : L", ") + state;
  }
  Line(std::wstring(L"MSAA ") + what + L": role=" + role + L" name=" +
       Quoted(NameOf(object.get())) + L" value=" + Quoted(ValueOf(object.get())) + L" state=" +
       states + L" location=" + std::to_wstring(left) + L"," + std::to_wstring(top) + L" " +
       std::to_wstring(width) + L"x" + std::to_wstring(height));
}

// The system's UI Automation client side, where it has one: a node for the window, asked for
// its control type and name.
void DumpClientSide(HWND window) {
  // GetModuleHandleW finds the library only if the process has already loaded it. Otherwise core
  // is null, every lookup below yields null, and the function leaves with the "no node functions"
  // line.
  const HMODULE core = GetModuleHandleW(L"uiautomationcore.dll");
  using NodeFromHandle = HRESULT(WINAPI*)(HWND, void**);
  using GetProperty = HRESULT(WINAPI*)(void*, PROPERTYID, VARIANT*);
  using NodeRelease = BOOL(WINAPI*)(void*);
  // Returns the generic function pointer type; each result must be cast to its exact signature
  // before it is called.
  const auto find = [&](const char* name) {
    return reinterpret_cast<void (*)()>(core != nullptr ? GetProcAddress(core, name) : nullptr);
  };
  const auto fromHandle = reinterpret_cast<NodeFromHandle>(find("UiaNodeFromHandle"));
  const auto property = reinterpret_cast<GetProperty>(find("UiaGetPropertyValue"));
  const auto release = reinterpret_cast<NodeRelease>(find("UiaNodeRelease"));
  // All three are needed together: a node made without the release function could not be given
  // back.
  if (fromHandle == nullptr || property == nullptr || release == nullptr) {
    Line(L"UIA client: no node functions");
    return;
  }
  void* node = nullptr;
  const HRESULT made = fromHandle(window, &node);
  if (FAILED(made) || node == nullptr) {
    Line(L"UIA client: UiaNodeFromHandle failed " + std::to_wstring(made));
    return;
  }
  VARIANT type{};
  VARIANT name{};
  const HRESULT typeAsked = property(node, uia::kControlTypeProperty, &type);
  const HRESULT nameAsked = property(node, uia::kNameProperty, &name);
  // A VARIANT's union is read only after both the call's result and the type tag have been
  // checked; anything else prints as "?".
  Line(L"UIA client (UiaNodeFromHandle): control type " +
       (SUCCEEDED(typeAsked) && type.vt == VT_I4 ? std::to_wstring(type.lVal) : L"?") + L", name " +
       (SUCCEEDED(nameAsked) && name.vt == VT_BSTR ? Quoted(name.bstrVal) : L"?"));
  // Frees the name's string. The node is a plain handle here, not a COM pointer, so it goes back
  // through its own release function.
  VariantClear(&name);
  release(node);
  const CLSID automation = {
      0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
  const IID client = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
  IUnknown* instance = nullptr;
  // Needs COM initialised on the calling thread, which the test's client thread does first. Only
  // success or failure is reported, and the object is released at once.
  const HRESULT created = CoCreateInstance(automation, nullptr, CLSCTX_INPROC_SERVER, client,
                                           reinterpret_cast<void**>(&instance));
  Line(L"UIA client: CoCreateInstance(CUIAutomation) " +
       std::wstring(SUCCEEDED(created) ? L"made" : L"failed"));
  if (instance != nullptr) instance->Release();
}

void DumpRange(const wchar_t* what, uia::ITextRangeProvider* range) {
  Line(std::wstring(L"UIA ") + what + L": " + Quoted(TextOf(range)) + L" rectangles" +
       Rectangles(range));
}

// Runs on the window's own thread and calls the provider directly, without the system's client in
// between.
void DumpProvider(HWND memo) {
  const ComHeld<IRawElementProviderSimple> provider(MemoProviderOf(memo));
  Line(L"UIA WM_GETOBJECT(UiaRootObjectId) answered: " +
       std::wstring(SendMessageW(memo, WM_GETOBJECT, 0, uia::kRootObjectId) != 0 ? L"yes" : L"no"));
  Line(L"UIA control type: " +
       std::to_wstring(NumberProperty(provider.get(), uia::kControlTypeProperty)) +
       L" (Edit is 50004)");
  Line(L"UIA name: " + Quoted(StringProperty(provider.get(), uia::kNameProperty)));
  Line(L"UIA value: " + Quoted(StringProperty(provider.get(), uia::kValueValueProperty)));
  Line(L"UIA has keyboard focus: " +
       std::to_wstring(NumberProperty(provider.get(), uia::kHasKeyboardFocusProperty)));
  const ComHeld<uia::ITextProvider2> text(TextPatternOf(provider.get()));
  ComHeld<uia::ITextRangeProvider> document;
  text->get_DocumentRange(document.put());
  DumpRange(L"document", document.get());
  SAFEARRAY* selection = nullptr;
  text->GetSelection(&selection);
  LONG index = 0;
  ComHeld<uia::ITextRangeProvider> selected;
  // SafeArrayGetElement adds a reference of its own for the interface it copies out, so selected
  // stays valid after the array, and the references it holds, are destroyed.
  SafeArrayGetElement(selection, &index, selected.put());
  SafeArrayDestroy(selection);
  DumpRange(L"selection", selected.get());
  BOOL active = FALSE;
  ComHeld<uia::ITextRangeProvider> caret;
  text->GetCaretRange(&active, caret.put());
  DumpRange(active ? L"caret (active)" : L"caret (inactive)", caret.get());
  ComHeld<uia::ITextRangeProvider> word;
  document->Clone(word.put());
  // Works on a clone, as expanding changes the range in place. The whole-document range shrinks to
  // the word at its start, and moving by one word then gives the second.
  word->ExpandToEnclosingUnit(uia::TextUnit_Word);
  int moved = 0;
  word->Move(uia::TextUnit_Word, 1, &moved);
  DumpRange(L"second word", word.get());
  ComHeld<uia::ITextRangeProvider> line;
  caret->Clone(line.put());
  line->ExpandToEnclosingUnit(uia::TextUnit_Line);
  DumpRange(L"caret's line", line.get());
}

TEST_F(MemoAccessibleDump, PrintsWhatReadersSee) {
  TForm1& form = Start().Form1();
  // Input takes effect only as messages are pumped, so each step waits for its visible result
  // before the next is sent. Focus starts in Memo2, and Tab takes it to Memo1.
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form.Memo2; }, 5s));
  Press({Key{VK_TAB}});
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form.Memo1; }, 5s));
  Press({std::wstring(L"你好 世界 hello world")});
  ASSERT_TRUE(PumpUntil([&] { return TextOf(form.Memo1) == L"你好 世界 hello world"; }, 5s));
  Press({Key{VK_LEFT, kShift}});
  // The text has 17 units: 2 + 1 + 2 + 1 + 5 + 1 + 5 with the spaces. Shift+Left from the end
  // selects units 16 to 17, the final "d", so the selection dumped later is not empty.
  ASSERT_TRUE(PumpUntil([&] { return SelectionOf(form.Memo1) == Selection{16, 17}; }, 5s));
  RECT window{};
  GetWindowRect(form.Handle(), &window);
  Line(L"main window at " + std::to_wstring(window.left) + L"," + std::to_wstring(window.top));
  DumpAccessible(L"源串 box", form.Memo1);
  DumpAccessible(L"解密串 box", form.Memo2);
  DumpAccessible(L"progress bar", form.ProgressBar1);
  DumpProvider(form.Memo1);
  std::fflush(stdout);
  // The client asks from a thread of its own, as a reader's does, while this one answers.
  auto asked = std::make_shared<std::atomic<bool>>(false);
  // The flag is shared and captured by value, so it outlives this test body if the thread is
  // detached.
  std::thread client([asked, memo = form.Memo1] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    DumpClientSide(memo);
    CoUninitialize();
    *asked = true;
  });
  // The client's questions reach the window as messages to this thread, so it must pump while
  // waiting; a plain join here could leave both threads waiting for each other. Once the flag is
  // set, the thread has only to return and join is brief.
  if (PumpUntil([&] { return asked->load(); }, 10s)) {
    client.join();
  } else {
    Line(L"UIA client: no answer within 10 s");
    // Destroying a thread that is still joinable ends the program, and joining one that has not
    // answered could block for good.
    client.detach();
  }

  // The chooser's controls, as the system's proxies give them.
  Choose(kN7);
  TForm3& chooser = Form3();
  // Waits for the listing to finish as well as for the window, so that the lists are not read
  // while they are still being filled.
  ASSERT_TRUE(PumpUntil(
      [&] { return IsWindowVisible(chooser.Handle()) && !chooser.Model().Listing(); }, 10s));
  DumpAccessible(L"chooser directory list", chooser.DirectoryListBox1);
  DumpAccessible(L"chooser drive box", chooser.DriveComboBox1);
  DumpAccessible(L"chooser file list", chooser.FileListBox1);
  DumpAccessible(L"chooser button", chooser.Button1);
  std::fflush(stdout);
}

}  // namespace
}  // namespace yanzhou::ui::testing
