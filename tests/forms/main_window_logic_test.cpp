// The main window's commands and start-up against views that record what they are told, with
// real workspaces in temporary folders and real encryption workers.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "forms/form_texts.h"
#include "forms/main_window_logic.h"
#include "forms_test_support.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "seal/sealed_file.h"
#include "seal/sealed_folder.h"
#include "support/recording_operations.h"
#include "support/sealed_runs.h"
#include "support/temp_folder.h"

namespace yanzhou::forms {
namespace {

using yanzhou::testing::RecordingOperations;
using yanzhou::testing::ScopedCurrentDirectory;
using yanzhou::testing::TempFolder;
using yanzhou::testing::WriteFileBytes;

class RecordingMainWindow : public MainWindowView {
 public:
  bool SourceIsEmpty() override { return source.empty(); }
  void SetSourceReadOnly(bool value) override { readOnly = value; }
  void SetEncryptEnabled(bool value) override { encryptEnabled = value; }
  void SetSealedEncryptEnabled(bool value) override { sealedEncryptEnabled = value; }
  // Answers as a user who typed `passphrase`, or cancelled when there is none.
  std::optional<seal::SecretBytes> AskPassphrase(PassphraseBoxKind kind) override {
    askedFor.push_back(kind);
    if (!passphrase) return std::nullopt;
    return yanzhou::testing::SecretOf(*passphrase);
  }
  void ShowCommandBox(const std::u16string& text) override { commandBoxes.push_back(text); }
  void ShowFolderChooser() override { ++choosersShown; }
  void ShowAboutBox(const std::u16string& caption, const std::u16string& text) override {
    aboutBoxes.push_back(caption + u"|" + text);
  }
  void CloseWindow() override { ++closed; }

  std::u16string source;
  bool readOnly = false;
  bool encryptEnabled = false;
  bool sealedEncryptEnabled = false;
  std::optional<std::string> passphrase;
  std::vector<PassphraseBoxKind> askedFor;
  std::vector<std::u16string> commandBoxes;
  std::vector<std::u16string> aboutBoxes;
  int choosersShown = 0;
  int closed = 0;
};

// The toolkit's part of start-up, with a picture loader that fails when told to.
class RecordingStartUp : public StartUpView {
 public:
  void ShowPictureWindow() override { steps.push_back("picture window"); }
  std::optional<std::u16string> LoadPicture(const std::string& path) override {
    steps.push_back("load " + path);
    return pictureFailure;
  }
  void ShowErrorBox(const std::u16string& text) override {
    steps.push_back("error box");
    errorBoxes.push_back(text);
  }
  void SetStatus(const std::u16string& text) override {
    steps.push_back("status");
    status = text;
  }

  std::optional<std::u16string> pictureFailure;
  std::vector<std::string> steps;
  std::vector<std::u16string> errorBoxes;
  std::u16string status = u"Label1";
};

class MainWindowLogicTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(testing::WaitForWorkers()); }

  std::string Here() const { return platform::CurrentDirectory(); }
  std::string Root() const { return platform::JoinPath(Here(), "CrypteResult"); }
  std::string StrCrypte() const { return platform::JoinPath(Root(), "StrCrypte"); }

  TempFolder folder_;
  ScopedCurrentDirectory current_{folder_.Path()};
  RecordingMainWindow window_;
  RecordingStartUp startUp_;
};

struct StartUpCase {
  const char* name;
  bool workspaceThere;
  std::optional<std::u16string> pictureFailure;
  std::vector<std::string> steps;  // with "load" standing for the picture's path
  std::u16string statusText;
};

// The picture window first, the picture from the current folder, then the workspace, whose
// outcome goes into Label1; a picture that cannot be loaded is reported and start-up goes on.
TEST_F(MainWindowLogicTest, StartUpShowsThePictureAndPreparesTheWorkspace) {
  const std::vector<StartUpCase> cases{
      {"fresh folder",
       false,
       std::nullopt,
       {"picture window", "load", "status"},
       std::u16string(kWorkspaceCreatedText)},
      {"workspace there",
       true,
       std::nullopt,
       {"picture window", "load", "status"},
       std::u16string(kWorkspaceFoundText)},
      {"picture missing",
       false,
       u"Cannot open file",
       {"picture window", "load", "error box", "status"},
       std::u16string(kWorkspaceCreatedText)},
  };
  for (const StartUpCase& shape : cases) {
    const TempFolder here;
    const ScopedCurrentDirectory inside(here.Path());
    if (shape.workspaceThere) {
      for (const char* sub : {"", "/StrCrypte", "/FileCrypte", "/DirectoryCrypte"})
        std::filesystem::create_directories(Root() + sub);
    }
    RecordingMainWindow window;
    RecordingStartUp startUp;
    startUp.pictureFailure = shape.pictureFailure;
    MainWindowLogic logic(window, std::make_shared<RecordingOperations>());
    logic.FormCreate(startUp);

    std::vector<std::string> expected = shape.steps;
    for (std::string& step : expected) {
      if (step == "load") {
        // Appended piece by piece: `" " + temporary` trips GCC 12's -Wrestrict at -O3.
        step += ' ';
        step += platform::JoinPath(platform::JoinPath(Here(), "picture"), "hy.bmp");
      }
    }
    EXPECT_EQ(startUp.steps, expected) << shape.name;
    const std::vector<std::u16string> errorBoxes =
        shape.pictureFailure ? std::vector{*shape.pictureFailure} : std::vector<std::u16string>{};
    EXPECT_EQ(startUp.errorBoxes, errorBoxes) << shape.name;
    EXPECT_EQ(startUp.status, shape.statusText + platform::PathToText(Root())) << shape.name;
    ASSERT_NE(logic.Workspace(), nullptr) << shape.name;
    EXPECT_TRUE(logic.Workspace()->Sucess) << shape.name;
    EXPECT_EQ(logic.Workspace()->TempDir, Root()) << shape.name;
    EXPECT_TRUE(std::filesystem::is_directory(StrCrypte())) << shape.name;
  }
}

TEST_F(MainWindowLogicTest, WorkspaceThatCannotBeMadeSaysSoAndLeavesNoRecord) {
  WriteFileBytes(folder_ / "CrypteResult", "a file where the folder goes");
  MainWindowLogic logic(window_, std::make_shared<RecordingOperations>());
  logic.FormCreate(startUp_);
  EXPECT_EQ(startUp_.status, kWorkspaceFailedText);
  EXPECT_TRUE(startUp_.errorBoxes.empty());
  EXPECT_EQ(logic.Workspace(), nullptr);
}

// A current folder that cannot be read is reported in the error box; the window still opens,
// with Label1 as laid out and no workspace.
TEST_F(MainWindowLogicTest, CurrentFolderThatCannotBeReadIsReported) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not remove a folder that is some process's current one";
#else
  std::filesystem::create_directory(folder_ / "gone");
  const ScopedCurrentDirectory inside(folder_ / "gone");
  std::filesystem::remove(folder_ / "gone");
  MainWindowLogic logic(window_, std::make_shared<RecordingOperations>());
  logic.FormCreate(startUp_);
  EXPECT_EQ(startUp_.steps, (std::vector<std::string>{"picture window", "error box"}));
  EXPECT_EQ(startUp_.status, u"Label1");
  EXPECT_EQ(logic.Workspace(), nullptr);
#endif
}

struct TextCase {
  std::u16string text;
  bool enabled;
};

TEST_F(MainWindowLogicTest, EncryptIsEnabledExactlyWhileTheSourceHoldsText) {
  MainWindowLogic logic(window_, std::make_shared<RecordingOperations>());
  const std::vector<TextCase> cases{
      {u"a", true}, {u"", false}, {u"\r\n", true}, {u" ", true}, {u"", false}};
  for (const TextCase& shape : cases) {
    window_.source = shape.text;
    logic.Memo1Change();
    EXPECT_EQ(window_.encryptEnabled, shape.enabled) << yanzhou::testing::ToUtf8(shape.text) << "|";
    EXPECT_EQ(window_.sealedEncryptEnabled, shape.enabled)
        << yanzhou::testing::ToUtf8(shape.text) << "|";
  }
}

enum class Workspace { Ready, Failed, NeverMade };

struct EncryptCase {
  const char* name;
  Workspace workspace;
  std::u16string text;
  std::u16string box;  // empty: a worker starts
};

// Encrypt: no ready workspace → "加密临时文件夹创建失败", whatever the text; an empty text →
// "请输入待加密字符串"; else the source turns read-only and a worker encrypts into a new folder.
TEST_F(MainWindowLogicTest, EncryptChecksTheWorkspaceThenTheText) {
  const std::u16string notReady(kWorkspaceNotReadyText);
  const std::u16string empty(kEmptySourceText);
  const std::vector<EncryptCase> cases{
      {"ready, text", Workspace::Ready, u"你好1", u""},
      {"ready, only a line break", Workspace::Ready, u"\r\n", u""},
      {"ready, empty", Workspace::Ready, u"", empty},
      {"failed, text", Workspace::Failed, u"你好1", notReady},
      {"failed, only a line break", Workspace::Failed, u"\r\n", notReady},
      {"failed, empty", Workspace::Failed, u"", notReady},
      {"never made, text", Workspace::NeverMade, u"你好1", notReady},
      {"never made, empty", Workspace::NeverMade, u"", notReady},
  };
  for (const EncryptCase& shape : cases) {
    const TempFolder here;
    const ScopedCurrentDirectory inside(here.Path());
    if (shape.workspace == Workspace::Failed) WriteFileBytes(here / "CrypteResult", "file");
    RecordingMainWindow window;
    window.source = shape.text;
    auto operations = std::make_shared<RecordingOperations>(shape.text);
    MainWindowLogic logic(window, operations);
    if (shape.workspace != Workspace::NeverMade) logic.FormCreate(startUp_);

    logic.N6Click();
    ASSERT_TRUE(testing::WaitForWorkers()) << shape.name;
    if (shape.box.empty()) {
      EXPECT_TRUE(window.commandBoxes.empty()) << shape.name;
      EXPECT_TRUE(window.readOnly) << shape.name;
      EXPECT_TRUE(std::filesystem::exists(
          platform::JoinPath(platform::JoinPath(StrCrypte(), "Result_1"), "Select.dat")))
          << shape.name;
      EXPECT_FALSE(operations->SourceReadOnly()) << shape.name << ": the run made it editable";
    } else {
      ASSERT_EQ(window.commandBoxes.size(), 1u) << shape.name;
      const std::u16string& box = window.commandBoxes.front();
      if (shape.workspace == Workspace::Failed && shape.box == notReady) {
        // Below the sentence: which folder could not be made, then the system's reason.
        const std::u16string where = notReady + u"\n无法创建文件夹" +
                                     yanzhou::testing::ToText(here / "CrypteResult") + u"：";
        EXPECT_TRUE(box.starts_with(where) && box.size() > where.size()) << shape.name;
      } else {
        EXPECT_EQ(box, shape.box) << shape.name;
      }
      EXPECT_FALSE(window.readOnly) << shape.name;
      EXPECT_TRUE(operations->Events().empty()) << shape.name;
    }
  }
}

struct SealedEncryptCase {
  const char* name;
  Workspace workspace;
  std::u16string text;
  std::optional<std::string> passphrase;  // none: the box is cancelled
  bool asked;
  std::u16string box;  // empty: no command box
  bool sealed;         // a sealed result folder was written
};

// 口令加密…: the workspace and the text are checked as 加密 checks them, before anyone types a
// passphrase; cancelling starts nothing; otherwise Result_1 holds Sealed.dat alone, which opens
// with that passphrase.
TEST_F(MainWindowLogicTest, SealedEncryptAsksLastAndSealsTheResult) {
  const std::u16string notReady(kWorkspaceNotReadyText);
  const std::u16string empty(kEmptySourceText);
  const std::vector<SealedEncryptCase> cases{
      {"ready, text", Workspace::Ready, u"你好1", "口令 p", true, u"", true},
      {"ready, text, cancelled", Workspace::Ready, u"你好1", std::nullopt, true, u"", false},
      {"ready, empty", Workspace::Ready, u"", "p", false, empty, false},
      {"never made, text", Workspace::NeverMade, u"你好1", "p", false, notReady, false},
  };
  for (const SealedEncryptCase& shape : cases) {
    const TempFolder here;
    const ScopedCurrentDirectory inside(here.Path());
    RecordingMainWindow window;
    window.source = shape.text;
    window.passphrase = shape.passphrase;
    auto operations = std::make_shared<RecordingOperations>(shape.text);
    MainWindowLogic logic(window, operations);
    logic.SetSealCost(yanzhou::testing::kCheapSealCost);
    if (shape.workspace != Workspace::NeverMade) logic.FormCreate(startUp_);

    logic.SealedEncryptClick();
    ASSERT_TRUE(testing::WaitForWorkers()) << shape.name;
    EXPECT_EQ(window.askedFor,
              shape.asked ? std::vector{PassphraseBoxKind::Seal} : std::vector<PassphraseBoxKind>{})
        << shape.name;
    EXPECT_EQ(window.commandBoxes,
              shape.box.empty() ? std::vector<std::u16string>{} : std::vector{shape.box})
        << shape.name;
    const std::string result = platform::JoinPath(StrCrypte(), "Result_1");
    EXPECT_EQ(std::filesystem::exists(result), shape.sealed) << shape.name;
    EXPECT_EQ(window.readOnly, shape.sealed) << shape.name << ": read-only only for a run";
    if (!shape.sealed) {
      EXPECT_TRUE(operations->Events().empty()) << shape.name;
      continue;
    }
    EXPECT_TRUE(seal::IsSealedFolder(result)) << shape.name;
    EXPECT_FALSE(seal::HoldsPlainFile(result)) << shape.name;
    const auto opened = seal::OpenSealedFile(seal::ReadSealedFile(seal::SealedFilePath(result)),
                                             yanzhou::testing::SecretOf(*shape.passphrase));
    EXPECT_TRUE(std::holds_alternative<ResultFileBytes>(opened)) << shape.name;
    EXPECT_FALSE(operations->SourceReadOnly()) << shape.name << ": the run made it editable";
  }
}

TEST_F(MainWindowLogicTest, CloseDecryptAndAbout) {
  MainWindowLogic logic(window_, std::make_shared<RecordingOperations>());
  logic.N7Click();
  logic.N7Click();
  EXPECT_EQ(window_.choosersShown, 2);
  logic.N8Click();
  EXPECT_EQ(window_.aboutBoxes,
            std::vector<std::u16string>{
                u"关于砚舟|作者是一名喜欢在业余时间为自己和朋友写些小工具的程序员。"});
  EXPECT_EQ(window_.closed, 0);
  logic.N5Click();
  EXPECT_EQ(window_.closed, 1);
}

// A worker keeps what it uses: the window closes and its logic goes while the worker waits
// at a box, and the worker then ends without a crash. It starts no result folder: the user
// who closed the window expects nothing more to be written.
TEST_F(MainWindowLogicTest, WorkerOutlivesTheWindowThatStartedItButStartsNoFolder) {
  std::promise<void> boxClosed;
  std::shared_future<void> closedLater = boxClosed.get_future().share();
  auto operations = std::make_shared<RecordingOperations>(u"你好");
  operations->AnswerMessagesWith([closedLater](const std::u16string&) { closedLater.wait(); });
  auto logic = std::make_unique<MainWindowLogic>(window_, operations);
  logic->FormCreate(startUp_);
  window_.source = u"你好";
  logic->N6Click();
  operations->WaitForMessages(1);

  logic->FormClose();
  EXPECT_EQ(logic->Workspace(), nullptr);
  logic.reset();
  boxClosed.set_value();
  ASSERT_TRUE(testing::WaitForWorkers());
  EXPECT_TRUE(std::filesystem::is_empty(StrCrypte()));
}

}  // namespace
}  // namespace yanzhou::forms
