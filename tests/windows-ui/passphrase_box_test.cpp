// 口令加密… and sealed folders in the Windows program: the menu item beside 加密, the passphrase
// box typed into through the system's input queue, its refusals as screen readers hear them,
// the sealed result folder, and its opening from the chooser.
#include <filesystem>

#include "decryption/decryption_thread.h"
#include "heard_alerts.h"
#include "platform/paths.h"
#include "seal/sealed_file.h"
#include "seal/sealed_folder.h"
#include "support/sealed_runs.h"
#include "ui/windows/passphrase_box.h"
#include "ui/windows/window_text.h"
#include "win_ui_test.h"

namespace yanzhou::ui::testing {
namespace {

const std::wstring kSealedRecognised = L"你打开了口令加密文件存放目录，请点击确定并输入口令解密。";

// Characters as a keyboard or an input method sends them, through the system's input queue to
// whichever control has the focus.
void TypeKeys(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (const wchar_t character : text) {
    for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = character;
      input.ki.dwFlags = KEYEVENTF_UNICODE | up;
      inputs.push_back(input);
    }
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Presses a key and runs the loop until the box shows what it leads to.
void PressAndWait(WORD key, const std::function<bool()>& done) {
  PressKey(key);
  EXPECT_TRUE(PumpUntil(done, std::chrono::seconds(20)));
}

void TypeAndWait(HWND field, const std::wstring& text) {
  const std::wstring expected = TextOf(field) + text;
  TypeKeys(text);
  EXPECT_TRUE(PumpUntil([&] { return TextOf(field) == expected; }, std::chrono::seconds(20)));
}

using BoxSteps = std::function<void(PassphraseBox&)>;

class PassphraseBoxTest : public WinUiTest {
 protected:
  // Each box that opens gets the next steps; a box beyond them is cancelled.
  void WhenBoxesOpen(std::vector<BoxSteps> steps) {
    steps_ = std::move(steps);
    hook_ = std::make_unique<PassphraseBoxTestHook>([this](PassphraseBox& box) {
      ++opened_;
      if (steps_.empty()) {
        PostMessageW(box.Handle(), WM_COMMAND, IDCANCEL, 0);
        return;
      }
      const BoxSteps next = std::move(steps_.front());
      steps_.erase(steps_.begin());
      EXPECT_TRUE(
          PumpUntil([&] { return GetFocus() == box.PassphraseEdit; }, std::chrono::seconds(20)));
      next(box);
    });
  }
  static BoxSteps Once(const std::wstring& passphrase) {
    return [passphrase](PassphraseBox& box) {
      TypeAndWait(box.PassphraseEdit, passphrase);
      PressKey(VK_RETURN);
    };
  }
  static BoxSteps Twice(const std::wstring& passphrase) {
    return [passphrase](PassphraseBox& box) {
      TypeAndWait(box.PassphraseEdit, passphrase);
      PressAndWait(VK_TAB, [&] { return GetFocus() == box.AgainEdit; });
      TypeAndWait(box.AgainEdit, passphrase);
      PressKey(VK_RETURN);
    };
  }
  std::string FirstResult() {
    return platform::JoinPath(
        platform::JoinPath(platform::JoinPath(Here(), "CrypteResult"), "StrCrypte"), "Result_1");
  }

  std::vector<BoxSteps> steps_;
  std::unique_ptr<PassphraseBoxTestHook> hook_;
  int opened_ = 0;
};

// 口令加密… is enabled exactly when 加密 is.
TEST_F(PassphraseBoxTest, SealedEncryptFollowsEncrypt) {
  Start();
  EXPECT_FALSE(Enabled(kSealedEncrypt));
  TypeSource(L"a");
  EXPECT_TRUE(Enabled(kN6));
  EXPECT_TRUE(Enabled(kSealedEncrypt));
  TypeSource(L"");
  EXPECT_FALSE(Enabled(kN6));
  EXPECT_FALSE(Enabled(kSealedEncrypt));
}

// The box belongs to the main window, which takes no input meanwhile; an empty passphrase and
// a differing second one are said in the box, the other field keeping what was typed; Tab
// reaches every control; then the run seals Result_1, which holds Sealed.dat alone.
TEST_F(PassphraseBoxTest, RefusesInTheBoxThenSeals) {
  Start();
  Form1().Logic().SetSealCost(yanzhou::testing::kCheapSealCost);
  TypeSource(L"封存的文本");
  WhenBoxesOpen({[this](PassphraseBox& box) {
    EXPECT_EQ(TextOf(box.Handle()), L"口令加密");
    EXPECT_EQ(GetWindow(box.Handle(), GW_OWNER), Form1().Handle());
    EXPECT_FALSE(IsWindowEnabled(Form1().Handle()));
    ASSERT_NE(box.AgainEdit, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(box.PassphraseEdit, GWL_STYLE) & ES_PASSWORD);
    EXPECT_TRUE(GetWindowLongPtrW(box.AgainEdit, GWL_STYLE) & ES_PASSWORD);
    RECT owner{}, own{};
    GetWindowRect(Form1().Handle(), &owner);
    GetWindowRect(box.Handle(), &own);
    EXPECT_NEAR((own.left + own.right) / 2, (owner.left + owner.right) / 2, 2) << "centred";
    EXPECT_NEAR((own.top + own.bottom) / 2, (owner.top + owner.bottom) / 2, 2) << "centred";

    // Each refusal is an alert of the message's own: a reader says it, also where the
    // keyboard stays in the field it was in.
    const HookedAlerts alerts;
    ASSERT_TRUE(alerts.Hooked());
    PressAndWait(VK_RETURN, [&] { return !TextOf(box.MessageLabel).empty(); });
    EXPECT_EQ(TextOf(box.MessageLabel), L"口令不能为空，请输入口令");
    EXPECT_TRUE(alerts.Heard(box.MessageLabel));
    alerts.Forget();
    TypeAndWait(box.PassphraseEdit, L"口令abc");
    PressAndWait(VK_TAB, [&] { return GetFocus() == box.AgainEdit; });
    TypeAndWait(box.AgainEdit, L"口令abd");
    PressAndWait(VK_RETURN,
                 [&] { return TextOf(box.MessageLabel) == L"两次输入的口令不一致，请再次输入"; });
    EXPECT_TRUE(alerts.Heard(box.MessageLabel));
    EXPECT_EQ(TextOf(box.PassphraseEdit), L"口令abc") << "kept";
    EXPECT_EQ(TextOf(box.AgainEdit), L"");
    EXPECT_EQ(GetFocus(), box.AgainEdit);
    for (HWND next : {box.OkButton, box.CancelButton, box.PassphraseEdit, box.AgainEdit}) {
      PressAndWait(VK_TAB, [&] { return GetFocus() == next; });
    }
    TypeAndWait(box.AgainEdit, L"口令abc");
    PressAndWait(VK_RETURN, [&] { return TextOf(box.PassphraseEdit).empty(); });
    EXPECT_EQ(TextOf(box.AgainEdit), L"") << "cleared once taken";
  }});
  ChooseIn(Form1().Handle(), kSealedEncrypt);
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(opened_, 1);
  EXPECT_TRUE(IsWindowEnabled(Form1().Handle()));

  const std::string result = FirstResult();
  EXPECT_TRUE(seal::IsSealedFolder(result));
  EXPECT_FALSE(seal::HoldsPlainFile(result));
  const auto opened = seal::OpenSealedFile(seal::ReadSealedFile(seal::SealedFilePath(result)),
                                           yanzhou::testing::SecretOf("口令abc"));
  EXPECT_TRUE(std::holds_alternative<ResultFileBytes>(opened));
}

// Esc starts nothing and leaves the text editable.
TEST_F(PassphraseBoxTest, EscapeStartsNothing) {
  Start();
  TypeSource(L"abc");
  WhenBoxesOpen({[](PassphraseBox& box) {
    TypeAndWait(box.PassphraseEdit, L"x");
    PressKey(VK_ESCAPE);
  }});
  ChooseIn(Form1().Handle(), kSealedEncrypt);
  ASSERT_TRUE(PumpUntil([&] { return opened_ == 1 && IsWindowEnabled(Form1().Handle()); }));
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_TRUE(std::filesystem::is_empty(platform::JoinPath(folder_ / "CrypteResult", "StrCrypte")));
  EXPECT_FALSE(GetWindowLongPtrW(Form1().Memo1, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(Texts().empty());
}

// The chooser recognises a sealed folder; 确定 asks for the passphrase once. Cancelling keeps
// the chooser; a wrong passphrase is refused and leaves 解密串 as it was; the right one gives
// the text back exactly.
TEST_F(PassphraseBoxTest, ChooserOpensASealedFolderWithItsPassphrase) {
  Start();
  Form1().Logic().SetSealCost(yanzhou::testing::kCheapSealCost);
  const std::wstring text = L"口令加密的文本\r\nsecond 行 2";
  TypeSource(text);
  WhenBoxesOpen({Twice(L"正确")});
  ChooseIn(Form1().Handle(), kSealedEncrypt);
  ASSERT_TRUE(WaitForWorkers());
  const std::string sealed = FirstResult();
  ASSERT_TRUE(seal::IsSealedFolder(sealed));

  ChooseIn(Form1().Handle(), kN7);
  ASSERT_TRUE(PumpUntil(
      [&] { return !Form3().Model().Directory().empty() && !Form3().Model().Listing(); }));
  WalkInto(sealed);
  EXPECT_EQ(Texts().back(), kSealedRecognised);
  EXPECT_EQ(Form3().Model().SealedDecryptFolder, sealed);
  SetWindowTextW(Form1().Memo2, L"kept");

  opened_ = 0;
  WhenBoxesOpen({[this](PassphraseBox& box) {
                   EXPECT_EQ(TextOf(box.Handle()), L"口令解密");
                   EXPECT_EQ(box.AgainEdit, nullptr) << "one field";
                   EXPECT_EQ(GetWindow(box.Handle(), GW_OWNER), Form1().Handle());
                   PressKey(VK_ESCAPE);
                 },
                 Once(L"错误"), Once(L"正确")});
  SendMessageW(Form3().Button1, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowVisible(Form3().Handle())) << "cancelled: the chooser stays";
  EXPECT_TRUE(
      PumpUntil([&] { return GetActiveWindow() == Form3().Handle(); }, std::chrono::seconds(20)))
      << "and has the keyboard back";
  ASSERT_TRUE(WaitForWorkers());

  const size_t before = Texts().size();
  SendMessageW(Form3().Button1, BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return Texts().size() > before; }));
  ASSERT_TRUE(WaitForWorkers());
  EXPECT_EQ(Texts().back(), Wide(kSealRefusedText));
  EXPECT_EQ(TextOf(Form1().Memo2), L"kept");

  ChooseIn(Form1().Handle(), kN7);
  ASSERT_TRUE(PumpUntil([&] { return !Form3().Model().Listing(); }));
  SendMessageW(Form3().Button1, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitForWorkers());
  ASSERT_TRUE(PumpUntil([&] { return TextOf(Form1().Memo2) != L"kept"; }));
  EXPECT_EQ(TextOf(Form1().Memo2), text + L"\r\n");
  EXPECT_EQ(opened_, 3);
}

}  // namespace
}  // namespace yanzhou::ui::testing
