// No thread can be started for a run: the user may have no more processes (a process limit,
// as `prlimit --nproc` sets one). Nothing aborts: the desktop program's commands say so in a
// box and leave the source box editable and the chooser open, the command line ends with
// status 1 and the system's reason. Runs in the unprivileged process, since root is not held
// to the limit.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fault_support.h"
#include "forms/folder_chooser_model.h"
#include "forms/form_texts.h"
#include "forms/main_window_logic.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "support/runs.h"
#include "support/temp_folder.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou {
namespace {

using testing::RecordingOperations;
using testing::TempFolder;
namespace fs = std::filesystem;

class RecordingMainWindow : public forms::MainWindowView {
 public:
  bool SourceIsEmpty() override { return false; }
  void SetSourceReadOnly(bool value) override { readOnly = value; }
  void SetEncryptEnabled(bool) override {}
  void SetSealedEncryptEnabled(bool) override {}
  std::optional<seal::SecretBytes> AskPassphrase(forms::PassphraseBoxKind) override {
    return std::nullopt;
  }
  void ShowCommandBox(const std::u16string& text) override { boxes.push_back(text); }
  void ShowFolderChooser() override {}
  void ShowAboutBox(const std::u16string&, const std::u16string&) override {}
  void CloseWindow() override {}

  bool readOnly = false;
  std::vector<std::u16string> boxes;
};

class QuietStartUp : public forms::StartUpView {
 public:
  void ShowPictureWindow() override {}
  std::optional<std::u16string> LoadPicture(const std::string&) override { return std::nullopt; }
  void ShowErrorBox(const std::u16string& text) override {
    ADD_FAILURE() << "error box: " << platform::Utf16ToUtf8(text);
  }
  void SetStatus(const std::u16string&) override {}
};

class RecordingChooser : public forms::FolderChooserView {
 public:
  void ShowListing() override {}
  void AddListedEntries(std::span<const forms::ListedFolder>,
                        std::span<const std::string>) override {}
  void FinishListing() override {}
  void WakeForListing() override {}
  void ShowCommandBox(const std::u16string& text) override { boxes.push_back(text); }
  void CloseChooser() override { closed = true; }

  bool closed = false;
  std::vector<std::u16string> boxes;
};

class ThreadLimit : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(testing::RunningAsRoot()); }

  const std::string reason = std::strerror(EAGAIN);
  TempFolder here;
  testing::ScopedCurrentDirectory inside{here.Path()};
};

TEST_F(ThreadLimit, WorkersThatCannotStartSayWhyAndLeaveNothingBehind) {
  testing::Workbench bench;
  const std::string folder = bench.Encrypt(u"早先").outcome.resultFolder;
  auto operations = std::make_shared<RecordingOperations>(u"不会开始");
  {
    const testing::ScopedProcessLimit limit(1);
    EXPECT_EQ(NotStartedReason(TMyThread::Create(bench.EncryptionShared(operations))), reason);
    EXPECT_EQ(NotStartedReason(
                  TMyThreadDecode::Create(bench.DecryptionShared(operations), FilePathsOf(folder))),
              reason);
  }
  EXPECT_TRUE(operations->Events().empty());
  EXPECT_EQ(RunningWorkerCount(), 0);
  EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), 1);
  EXPECT_EQ(bench.Decrypt(folder).operations->DecryptedBox(), u"早先\r\n");
}

TEST_F(ThreadLimit, TheDesktopCommandsSaySoInABox) {
  RecordingMainWindow window;
  QuietStartUp startUp;
  forms::MainWindowLogic logic(window, std::make_shared<RecordingOperations>(u"不会开始"));
  logic.FormCreate(startUp);
  RecordingChooser chooserView;
  forms::FolderChooserModel chooser(chooserView, std::make_shared<RecordingOperations>());
  // Appended in place: GCC 12 at -O3 sees an overlapping copy in u"\n" + a temporary.
  std::u16string below = u"\n";
  below += testing::ToText(reason);
  {
    const testing::ScopedProcessLimit limit(1);
    logic.N6Click();
    chooser.Button1Click();
  }
  EXPECT_EQ(window.boxes,
            std::vector<std::u16string>{std::u16string(forms::kEncryptionNotStartedText) + below});
  EXPECT_FALSE(window.readOnly) << "the source box stays read-only with no run to free it";
  EXPECT_EQ(chooserView.boxes,
            std::vector<std::u16string>{std::u16string(forms::kDecryptionNotStartedText) + below});
  EXPECT_FALSE(chooserView.closed);
}

TEST_F(ThreadLimit, TheCommandLineEndsWithStatus1AndTheReason) {
  // In a sanitizer build, LeakSanitizer's check at the child's exit starts a thread of its
  // own, which the limit forbids as well; the program's own failure is what is tested here.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string leakless =
      (sanitizer != nullptr ? std::string(sanitizer) + ":" : "") + "detect_leaks=0";
  ::setenv("ASAN_OPTIONS", leakless.c_str(), 1);
  testing::ChildOptions options{here.Path(), "不会开始"};
  options.processLimit = 1;
  const testing::ChildResult result =
      testing::RunChild(YANZHOU_CLI, {"encrypt", "--quiet"}, options);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.err, "yanzhou-cli: cannot start a thread for the run: " + reason + "\n");
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace yanzhou
