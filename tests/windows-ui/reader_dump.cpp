// Prints what a screen reader gets of the program's windows, as far as it can be read inside
// the process: each window's controls in the order the system's proxies walk them, with the
// name each takes from the label before it, the progress bar's range and position, the
// menu's items, a box's answers and the chooser's entries.
#include <cstdio>
#include <string>

#include "dump_lines.h"
#include "memo_accessible_support.h"
#include "ui/windows/box_accessible.h"
#include "ui/windows/control_names.h"
#include "win_ui_test.h"

#include <commctrl.h>

namespace yanzhou::ui::testing {
namespace {

using namespace std::chrono_literals;
using ReaderDump = WinUiTest;

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  return name;
}

std::wstring Shown(const std::wstring& text) {
  return Quoted(text, 60);
}

std::wstring RoleText(LONG role) {
  wchar_t text[64] = {};
  GetRoleTextW(static_cast<DWORD>(role), text, 64);
  return text;
}

// What our own objects answer, where the window answers WM_GETOBJECT itself.
std::wstring OwnAnswer(HWND window) {
  if (SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)) == 0) return L"";
  ComHeld<IAccessible> object;
  AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(object.put()));
  if (object.get() == nullptr) return L" own object: none";
  return L" own object: role=" + RoleText(RoleOf(object.get())) + L" name=" +
         Shown(NameOf(object.get())) + L" value=" + Shown(ValueOf(object.get()));
}

void DumpControls(const wchar_t* window, HWND parent) {
  Line(std::wstring(L"== ") + window + L" " + Shown(TextOf(parent)) +
       L": children in z-order (the order of Tab and of the proxies' label rule)");
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const HWND label = LabelBefore(child);
    const bool isStatic = ClassOf(child) == L"Static";
    std::wstring line = L"  " + ClassOf(child) + (IsWindowVisible(child) ? L"" : L" (hidden)") +
                        L" text=" + Shown(TextOf(child));
    // A button says its own text; the other controls are named by the label before them.
    if (!isStatic) {
      line += L" -> reader's name " + Shown(ClassOf(child) == L"Button" ? TextOf(child)
                                            : label != nullptr          ? TextOf(label)
                                                                        : std::wstring());
    }
    if (ClassOf(child) == PROGRESS_CLASSW) {
      PBRANGE range{};
      SendMessageW(child, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
      line += L" range=" + std::to_wstring(range.iLow) + L".." + std::to_wstring(range.iHigh) +
              L" position=" + std::to_wstring(SendMessageW(child, PBM_GETPOS, 0, 0));
    }
    if (ClassOf(child) == L"ListBox" || ClassOf(child) == L"ComboBox") {
      const bool combo = ClassOf(child) == L"ComboBox";
      const auto count = SendMessageW(child, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
      line += L" entries=" + std::to_wstring(count) + L":";
      for (LRESULT index = 0; index < count && index < 8; ++index) {
        wchar_t entry[260] = {};
        SendMessageW(child, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(entry));
        line += L" " + Shown(entry);
      }
    }
    Line(line + OwnAnswer(child));
  }
}

void DumpMenu(HMENU menu, const std::wstring& indent) {
  for (int index = 0; index < GetMenuItemCount(menu); ++index) {
    wchar_t text[64] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU | MIIM_STATE;
    item.dwTypeData = text;
    item.cch = 64;
    GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item);
    Line(indent + L"menu item " + Shown(text) +
         ((item.fType & MFT_OWNERDRAW) != 0 ? L" owner-drawn" : L" string") +
         ((item.fState & MFS_DISABLED) != 0 ? L" unavailable" : L""));
    if (item.hSubMenu != nullptr) DumpMenu(item.hSubMenu, indent + L"  ");
  }
}

void DumpBox(HWND box) {
  Line(L"== box " + Shown(TextOf(box)));
  ComHeld<IAccessible> object;
  AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(object.put()));
  if (object.get() != nullptr) {
    BSTR description = nullptr;
    object->get_accDescription(Self(), &description);
    Line(L"  MSAA: role=" + RoleText(RoleOf(object.get())) + L" name=" +
         Shown(NameOf(object.get())) + L" description=" + Shown(Take(description)));
  }
  const ComHeld<IRawElementProviderSimple> provider(NewBoxProvider(box));
  Line(L"  UIA: WM_GETOBJECT(UiaRootObjectId) answered=" +
       std::to_wstring(SendMessageW(box, WM_GETOBJECT, 0, uia::kRootObjectId) != 0) +
       L" control type=" +
       std::to_wstring(NumberProperty(provider.get(), uia::kControlTypeProperty)) +
       L" (window is 50032) IsDialog=" + std::to_wstring(NumberProperty(provider.get(), 30174)) +
       L" name=" + Shown(StringProperty(provider.get(), uia::kNameProperty)));
  const HWND focus = GetFocus();
  Line(L"  keyboard focus: " + ClassOf(focus) + L" " + Shown(TextOf(focus)) +
       ((GetWindowLongPtrW(focus, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON ? L" (default button)"
                                                                         : L""));
  DumpControls(L"box", box);
}

// Whether this system keeps names set by annotation.
void DumpAnnotationSupport() {
  IAccPropServices* object = nullptr;
  const HRESULT made = CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                        kIAccPropServices, reinterpret_cast<void**>(&object));
  std::wstring line = L"annotation: CoCreateInstance(CLSID_AccPropServices) " +
                      std::to_wstring(static_cast<unsigned long>(made));
  if (object != nullptr) {
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    const HRESULT set = object->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT),
                                               CHILDID_SELF, kNameProperty, L"probe");
    line += L", SetHwndPropStr " + std::to_wstring(static_cast<unsigned long>(set));
    DestroyWindow(probe);
    object->Release();
  }
  Line(line + L" (0 is S_OK)");
}

TEST_F(ReaderDump, PrintsWhatReadersGetOfTheWindows) {
  ProgramWindows& windows = Start();
  TForm1& form = windows.Form1();
  TypeSource(L"你好");
  DumpAnnotationSupport();
  DumpControls(L"main window", form.Handle());
  DumpMenu(form.MainMenu1, L"  ");

  boxes_.HoldModelessBoxes(true);
  Choose(kN8);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  const HWND about = boxes_.Boxes().front().window;
  ASSERT_TRUE(PumpUntil([about] { return GetForegroundWindow() == about; }, 5s));
  DumpBox(about);
  boxes_.AnswerAll();

  Choose(kN7);
  TForm3& chooser = windows.Form3();
  ASSERT_TRUE(PumpUntil(
      [&] { return IsWindowVisible(chooser.Handle()) && !chooser.Model().Listing(); }, 10s));
  DumpControls(L"chooser", chooser.Handle());
  std::fflush(stdout);
}

}  // namespace
}  // namespace yanzhou::ui::testing
