// The program's message boxes as a screen reader meets them: an alert that says its message,
// announced when it opens, with the keyboard on its 确定 button, which Enter presses.
#include <string>
#include <utility>
#include <vector>

#include "forms/form_texts.h"
#include "heard_alerts.h"
#include "memo_accessible_support.h"
#include "ui/windows/box_accessible.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

using namespace std::chrono_literals;
using BoxReaderTest = WinUiTest;

constexpr PROPERTYID kIsDialogProperty = 30174;

// What a reader is told of a box once it is up.
struct Heard {
  LONG role = 0;
  std::wstring name;
  std::wstring description;
  LONG controlType = 0;
  LONG isDialog = 0;
  std::wstring uiaName;
  bool uiaAnswered = false;
  std::wstring focusedButton;  // the text of the button with the keyboard, if one has it
  bool focusedIsDefault = false;
};

Heard HearBox(HWND box) {
  Heard heard;
  ComHeld<IAccessible> object;
  if (SUCCEEDED(AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IAccessible),
                                           reinterpret_cast<void**>(object.put())))) {
    heard.role = RoleOf(object.get());
    heard.name = NameOf(object.get());
    BSTR description = nullptr;
    if (object->get_accDescription(Self(), &description) == S_OK)
      heard.description = Take(description);
  }
  heard.uiaAnswered = SendMessageW(box, WM_GETOBJECT, 0, uia::kRootObjectId) != 0;
  const ComHeld<IRawElementProviderSimple> provider(NewBoxProvider(box));
  heard.controlType = NumberProperty(provider.get(), uia::kControlTypeProperty);
  heard.isDialog = NumberProperty(provider.get(), kIsDialogProperty);
  heard.uiaName = StringProperty(provider.get(), uia::kNameProperty);
  const HWND focus = GetFocus();
  if (focus != nullptr && GetParent(focus) == box) {
    heard.focusedButton = TextOf(focus);
    heard.focusedIsDefault = (GetWindowLongPtrW(focus, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
  }
  return heard;
}

void ExpectAnAlertSaying(const Heard& heard, const std::wstring& text,
                         const std::wstring& caption) {
  EXPECT_EQ(heard.role, ROLE_SYSTEM_ALERT);
  EXPECT_EQ(heard.name, text);
  EXPECT_EQ(heard.description, caption);
  EXPECT_TRUE(heard.uiaAnswered);
  EXPECT_EQ(heard.controlType, 50032);  // a window
  EXPECT_NE(heard.isDialog, 0);
  EXPECT_EQ(heard.uiaName, text);
  EXPECT_EQ(heard.focusedButton, L"确定");
  EXPECT_TRUE(heard.focusedIsDefault);
}

// 作者 opens a box that stays while the main window is used: read, announced, and closed by
// Enter on its 确定.
TEST_F(BoxReaderTest, TheAboutBoxIsAnAlertClosedByEnter) {
  const HookedAlerts hook;
  ASSERT_TRUE(hook.Hooked());
  Start();
  boxes_.HoldModelessBoxes(true);
  Choose(kN8);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  const HWND box = boxes_.Boxes().front().window;
  EXPECT_TRUE(hook.Heard(box));
  ASSERT_TRUE(PumpUntil([box] { return GetForegroundWindow() == box; }, 5s));
  const std::wstring text(forms::kAboutText.begin(), forms::kAboutText.end());
  ExpectAnAlertSaying(HearBox(box), text, L"关于砚舟");
  PressKey(VK_RETURN);
  EXPECT_TRUE(PumpUntil([box] { return !IsWindow(box); }, 5s));
}

// A command's box holds up the program's windows: read and announced the same way while it
// does, and Enter closes it.
TEST_F(BoxReaderTest, ACommandsBoxIsAnAlertClosedByEnter) {
  const HookedAlerts hook;
  ASSERT_TRUE(hook.Hooked());
  Start();
  Heard heard;
  bool announced = false;
  boxes_.LeaveModalBoxesOpen(true);
  boxes_.WhenShown([&](const MessageBoxTestHook::Box& box) {
    announced = hook.Heard(box.window);
    heard = HearBox(box.window);
    PressKey(VK_RETURN);
  });
  Choose(kN6);  // nothing to encrypt
  ASSERT_EQ(Texts(), std::vector<std::wstring>{L"请输入待加密字符串"});
  EXPECT_TRUE(announced);
  ExpectAnAlertSaying(heard, L"请输入待加密字符串", ApplicationTitle());
  EXPECT_FALSE(IsWindow(boxes_.Boxes().front().window));
}

}  // namespace
}  // namespace yanzhou::ui::testing
