// The main window's text boxes as screen readers see them: through Active Accessibility as any
// reader asks for it, through the UI Automation provider each box answers WM_GETOBJECT with,
// and through the events the boxes raise while the user works them with the real keyboard.
#include <chrono>
#include <optional>
#include <set>
#include <utility>

#include "memo_accessible_support.h"
#include "memo_test_support.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

using namespace std::chrono_literals;
using MemoAccessibleTest = WinUiTest;

// Pumps while it waits, since focus changes come about through this thread's messages. GetFocus
// sees only the calling thread's focus.
[[nodiscard]] bool FocusReaches(HWND control) {
  return PumpUntil([control] { return GetFocus() == control; }, 5s);
}

// The main window up, the keyboard taken to 源串 with Tab and `typed` typed into it.
TForm1& StartAndType(ProgramWindows& windows, const std::wstring& typed) {
  TForm1& form = windows.Form1();
  // Real keystrokes go to the foreground window, so nothing is pressed before the form is there.
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.Handle(); }, 5s));
  EXPECT_TRUE(FocusReaches(form.Memo2));
  Press({Key{VK_TAB}});
  EXPECT_TRUE(FocusReaches(form.Memo1));
  if (!typed.empty()) {
    Press({typed});
    // The keys arrive as messages, so the box is polled until it holds the whole text; callers can
    // then rely on it.
    EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Memo1) == typed; }, 5s)) << Utf8(typed);
  }
  return form;
}

// The caller owns the reference through the holder. On failure the holder stays null, which
// callers check before they use it.
ComHeld<IAccessible> AccessibleOf(HWND window) {
  ComHeld<IAccessible> object;
  EXPECT_EQ(
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(object.put())),
      S_OK);
  return object;
}

TEST_F(MemoAccessibleTest, TheBoxesReadAsTextBoxesNamedByTheirLabels) {
  TForm1& form = StartAndType(Start(), L"你好");
  struct Case {
    HWND memo;
    const wchar_t* name;
    const wchar_t* value;
    bool focused;
  };
  // Only the first box is focused, because `StartAndType` leaves the keyboard there; the second
  // was never typed into.
  const Case cases[] = {{form.Memo1, L"源串", L"你好", true}, {form.Memo2, L"解密串", L"", false}};
  for (const Case& c : cases) {
    const ComHeld<IAccessible> object = AccessibleOf(c.memo);
    ASSERT_NE(object.get(), nullptr);
    EXPECT_EQ(RoleOf(object.get()), ROLE_SYSTEM_TEXT);
    EXPECT_EQ(NameOf(object.get()), c.name);
    EXPECT_EQ(ValueOf(object.get()), c.value);
    const LONG state = StateOf(object.get());
    EXPECT_NE(state & STATE_SYSTEM_FOCUSABLE, 0);
    EXPECT_EQ((state & STATE_SYSTEM_FOCUSED) != 0, c.focused) << Utf8(c.name);
    EXPECT_EQ(state & STATE_SYSTEM_READONLY, 0);
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Self()), S_OK);
    RECT box{};
    GetWindowRect(c.memo, &box);
    // The left edge is compared with the whole window's, so a location inside the border passes
    // too.
    EXPECT_GE(left, box.left);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
  }

  // Read-only while an encryption runs: said so, and no new value taken.
  SendMessageW(form.Memo1, EM_SETREADONLY, TRUE, 0);
  const ComHeld<IAccessible> source = AccessibleOf(form.Memo1);
  EXPECT_NE(StateOf(source.get()) & STATE_SYSTEM_READONLY, 0);
  // The setter only borrows an input BSTR, so the test frees it even though the call is refused.
  BSTR other = SysAllocString(L"别的");
  EXPECT_TRUE(FAILED(source->put_accValue(Self(), other)));
  SysFreeString(other);
  EXPECT_EQ(TextOf(form.Memo1), L"你好");
}

// A value a reader sets is an edit of the user's: 加密 follows it and undo takes it back.
TEST_F(MemoAccessibleTest, ANewValueGoesThroughTheEditor) {
  TForm1& form = StartAndType(Start(), L"ab");
  ASSERT_TRUE(Enabled(kN6));
  const ComHeld<IAccessible> source = AccessibleOf(form.Memo1);
  // The order matters to the undo steps below: the empty value goes in first, then the two lines.
  // An empty box also has to switch the command off, and text has to switch it on again.
  const std::pair<const wchar_t*, bool> values[] = {{L"", false}, {L"新的\r\n第二行", true}};
  for (const auto& [value, encryptable] : values) {
    BSTR text = SysAllocString(value);
    EXPECT_EQ(source->put_accValue(Self(), text), S_OK);
    SysFreeString(text);
    EXPECT_EQ(TextOf(form.Memo1), value);
    EXPECT_EQ(ValueOf(source.get()), value);
    EXPECT_EQ(Enabled(kN6), encryptable) << Utf8(value);
  }
  // Each value set is one undo step. The first undo takes back the two lines and leaves the empty
  // value; the second takes that back and restores "ab".
  Press({Key{'Z', kCtrl}});
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Memo1).empty(); }, 5s))
      << Utf8(TextOf(form.Memo1));
  Press({Key{'Z', kCtrl}});
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Memo1) == L"ab"; }, 5s));
  EXPECT_TRUE(Enabled(kN6));
}

TEST_F(MemoAccessibleTest, UiAutomationReadsTheTextByUnits) {
  TForm1& form = StartAndType(Start(), L"你好 世界 hello world");
  Press({Key{VK_RETURN}, std::wstring(L"second line")});
  // 17 characters on the first line, 2 for CR LF and 11 on the second make 30.
  ASSERT_TRUE(PumpUntil([&] { return TextOf(form.Memo1).size() == 30; }, 5s));
  // A nonzero answer means the box returned a provider for the UI Automation root.
  EXPECT_NE(SendMessageW(form.Memo1, WM_GETOBJECT, 0, uia::kRootObjectId), 0);

  const ComHeld<IRawElementProviderSimple> provider(MemoProviderOf(form.Memo1));
  ASSERT_NE(provider.get(), nullptr);
  EXPECT_EQ(NumberProperty(provider.get(), 30003), uia::kEditControlType);
  EXPECT_EQ(StringProperty(provider.get(), uia::kNameProperty), L"源串");
  EXPECT_EQ(StringProperty(provider.get(), uia::kValueValueProperty),
            L"你好 世界 hello world\r\nsecond line");
  EXPECT_EQ(NumberProperty(provider.get(), uia::kHasKeyboardFocusProperty), 1);
  const ComHeld<uia::ITextProvider2> text(TextPatternOf(provider.get()));
  ASSERT_NE(text.get(), nullptr);
  ComHeld<uia::ITextRangeProvider> document;
  ASSERT_EQ(text->get_DocumentRange(document.put()), S_OK);
  // Ranges give a line break as a single \n, while the value property above keeps CR LF.
  EXPECT_EQ(TextOf(document.get()), L"你好 世界 hello world\nsecond line");

  // The caret, where the real keys put it.
  Press({Key{VK_HOME}, Key{VK_RIGHT, kCtrl}});
  BOOL active = FALSE;
  ComHeld<uia::ITextRangeProvider> caret;
  ASSERT_TRUE(PumpUntil(
      [&] {
        // A new holder for each try, because `put` hands out the pointer's address without
        // releasing what it already holds.
        ComHeld<uia::ITextRangeProvider> now;
        text->GetCaretRange(&active, now.put());
        int order = 1;
        now->CompareEndpoints(uia::TextPatternRangeEndpoint_Start, document.get(),
                              uia::TextPatternRangeEndpoint_End, &order);
        // Typing left the caret at the document's end, so a start before that end shows it has
        // moved. The clone keeps this range after `now` is released.
        return order < 0 && SUCCEEDED(now->Clone(caret.put()));
      },
      5s));
  EXPECT_TRUE(active);
  struct Unit {
    uia::TextUnit unit;
    const wchar_t* text;
  };
  const Unit units[] = {{uia::TextUnit_Character, L"l"},
                        {uia::TextUnit_Word, L"line"},
                        {uia::TextUnit_Line, L"second line"},
                        {uia::TextUnit_Document, L"你好 世界 hello world\nsecond line"}};
  for (const Unit& u : units) {
    ComHeld<uia::ITextRangeProvider> range;
    // Expanding changes a range in place, so each unit starts from its own copy of the caret.
    caret->Clone(range.put());
    range->ExpandToEnclosingUnit(u.unit);
    EXPECT_EQ(TextOf(range.get()), u.text) << u.unit;
  }

  // Word by word from the start, as a reader says them.
  ComHeld<uia::ITextRangeProvider> word;
  document->Clone(word.put());
  // Narrows the whole document to its first character, so that the word expansion starts from
  // there.
  word->ExpandToEnclosingUnit(uia::TextUnit_Character);
  word->ExpandToEnclosingUnit(uia::TextUnit_Word);
  std::vector<std::wstring> words{TextOf(word.get())};
  int moved = 0;
  // Move reports how many units it really went; 0 at the end of the text stops the loop.
  while (SUCCEEDED(word->Move(uia::TextUnit_Word, 1, &moved)) && moved == 1) {
    words.push_back(TextOf(word.get()));
  }
  // A space belongs to the word before it, and the line break counts as a word of its own.
  EXPECT_EQ(words, (std::vector<std::wstring>{L"你好 ", L"世界 ", L"hello ", L"world", L"\n",
                                              L"second ", L"line"}));

  // Its place on the screen, and the place back from it.
  ComHeld<uia::ITextRangeProvider> line;
  caret->Clone(line.put());
  line->ExpandToEnclosingUnit(uia::TextUnit_Line);
  const std::vector<RECT> rectangles = RectanglesOf(line.get());
  // One rectangle, as the line is not wrapped.
  ASSERT_EQ(rectangles.size(), 1u);
  RECT box{};
  GetWindowRect(form.Memo1, &box);
  EXPECT_GE(rectangles[0].left, box.left);
  EXPECT_LE(rectangles[0].right, box.right);
  EXPECT_GT(rectangles[0].top, box.top);
  ComHeld<uia::ITextRangeProvider> atPoint;
  // Two pixels inside the line's top left corner falls on its first character, hence "second "
  // below.
  ASSERT_EQ(
      text->RangeFromPoint({rectangles[0].left + 2.0, rectangles[0].top + 2.0}, atPoint.put()),
      S_OK);
  atPoint->ExpandToEnclosingUnit(uia::TextUnit_Word);
  EXPECT_EQ(TextOf(atPoint.get()), L"second ");

  // The selection, made with the keys and made by the reader.
  Press({Key{VK_END, kShift}});
  // Box positions count CR LF as two: the second line starts at 17 + 2 = 19, and "line" at 19 + 7
  // = 26.
  ASSERT_TRUE(PumpUntil([&] { return SelectionOf(form.Memo1) == Selection{26, 30}; }, 5s));
  SAFEARRAY* selection = nullptr;
  ASSERT_EQ(text->GetSelection(&selection), S_OK);
  LONG index = 0;
  ComHeld<uia::ITextRangeProvider> selected;
  // The element is copied out with its own reference, so it outlives the array destroyed next.
  SafeArrayGetElement(selection, &index, selected.put());
  SafeArrayDestroy(selection);
  EXPECT_EQ(TextOf(selected.get()), L"line");
  // `atPoint` still covers "second ", which is 19 to 26 in the box.
  EXPECT_EQ(atPoint->Select(), S_OK);
  EXPECT_EQ(SelectionOf(form.Memo1), (Selection{19, 26}));
}

// Filled by `Record`, searched by `Seen` and cleared by the test between steps. It is global
// because a WinEvent callback gets no context argument.
std::vector<std::pair<DWORD, HWND>> seen;

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                     DWORD) {
  // Drops events of carets, scroll bars and child elements, which would otherwise mix with the
  // box's own.
  if (object == OBJID_CLIENT && child == CHILDID_SELF) seen.emplace_back(event, window);
}

// Out-of-context events are delivered while the thread that set the hook pumps messages, so this
// must run on that thread. It also needs no lock on `seen`.
bool Seen(DWORD event, HWND window) {
  return PumpUntil(
      [&] {
        return std::find(seen.begin(), seen.end(), std::make_pair(event, window)) != seen.end();
      },
      5s);
}

TEST_F(MemoAccessibleTest, ReadersHearOfFocusTextAndSelection) {
  // Value changes lie between these two event numbers, so one hook hears all three kinds. It
  // listens to all processes, which is why `Seen` matches the window too. It is set before the
  // program starts, to catch the first focus.
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_TEXTSELECTIONCHANGED,
                                             nullptr, &Record, 0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  TForm1& form = Start().Form1();
  ASSERT_TRUE(FocusReaches(form.Memo2));
  EXPECT_TRUE(Seen(EVENT_OBJECT_FOCUS, form.Memo2));
  seen.clear();
  Press({Key{VK_TAB}});
  EXPECT_TRUE(Seen(EVENT_OBJECT_FOCUS, form.Memo1));
  Press({Key{'A'}});
  EXPECT_TRUE(Seen(EVENT_OBJECT_VALUECHANGE, form.Memo1));
  EXPECT_TRUE(Seen(EVENT_OBJECT_TEXTSELECTIONCHANGED, form.Memo1));
  // Forgets the value change from typing, which would otherwise fail the check below.
  seen.clear();
  Press({Key{VK_LEFT, kShift}});
  EXPECT_TRUE(Seen(EVENT_OBJECT_TEXTSELECTIONCHANGED, form.Memo1));
  // Looked up without waiting: the selection event has already come, and moving a selection must
  // not report a new value.
  EXPECT_FALSE(std::find(seen.begin(), seen.end(),
                         std::make_pair(DWORD{EVENT_OBJECT_VALUECHANGE}, form.Memo1)) !=
               seen.end());
  UnhookWinEvent(hook);
}

// What a reader still holds once the box is gone answers that its element is gone.
TEST(MemoAccessibleGoneTest, ObjectsOutlivingTheBoxSayItIsGone) {
  // Optional, so that the box can be destroyed midway while the references below live on.
  std::optional<MemoHost> host(std::in_place);
  const ComHeld<IRawElementProviderSimple> provider(MemoProviderOf(host->Memo()));
  ASSERT_NE(provider.get(), nullptr);
  const ComHeld<uia::ITextProvider2> text(TextPatternOf(provider.get()));
  ASSERT_NE(text.get(), nullptr);
  ComHeld<uia::ITextRangeProvider> range;
  ASSERT_EQ(text->get_DocumentRange(range.put()), S_OK);
  const ComHeld<IAccessible> accessible = AccessibleOf(host->Memo());
  ASSERT_NE(accessible.get(), nullptr);
  // The references must all be taken before this; from here each call has to fail instead of
  // reaching the destroyed box.
  host.reset();
  VARIANT role{};
  EXPECT_TRUE(FAILED(accessible->get_accRole(Self(), &role)));
  VARIANT value{};
  EXPECT_EQ(provider->GetPropertyValue(uia::kNameProperty, &value), uia::kElementNotAvailable);
  BSTR read = nullptr;
  EXPECT_EQ(range->GetText(-1, &read), uia::kElementNotAvailable);
  int moved = 0;
  EXPECT_EQ(range->Move(uia::TextUnit_Word, 1, &moved), uia::kElementNotAvailable);
  ComHeld<uia::ITextRangeProvider> caret;
  BOOL active = FALSE;
  EXPECT_EQ(text->GetCaretRange(&active, caret.put()), uia::kElementNotAvailable);
}

}  // namespace
}  // namespace yanzhou::ui::testing
