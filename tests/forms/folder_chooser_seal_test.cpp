// The folder chooser with sealed result folders: recognised as plain ones are, opened with a
// passphrase on a real decryption worker, against real folders sealed by real encryptions.
#include <gtest/gtest.h>

#include <filesystem>

#include "decryption/decryption_thread.h"
#include "folder_chooser_test_support.h"
#include "forms/folder_chooser_model.h"
#include "forms/form_texts.h"
#include "forms_test_support.h"
#include "platform/paths.h"
#include "support/recording_operations.h"
#include "support/sealed_runs.h"
#include "support/temp_folder.h"

namespace yanzhou::forms {
namespace {

using yanzhou::testing::RecordingOperations;
using yanzhou::testing::ScopedCurrentDirectory;
using yanzhou::testing::TempFolder;
using yanzhou::testing::Workbench;
using yanzhou::testing::WriteFileBytes;

// Answers the passphrase box as a user who typed `passphrase`, or cancelled when there is none.
class SealAwareChooser : public RecordingChooser {
 public:
  std::optional<seal::SecretBytes> AskPassphrase(PassphraseBoxKind kind) override {
    askedFor.push_back(kind);
    if (!passphrase) return std::nullopt;
    return yanzhou::testing::SecretOf(*passphrase);
  }

  std::optional<std::string> passphrase;
  std::vector<PassphraseBoxKind> askedFor;
};

class FolderChooserSealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = std::make_unique<FolderChooserModel>(view_, operations_);
    view_.model = model_.get();
    model_->FormShow();
    ASSERT_TRUE(view_.Settle());
  }
  // The user enters a folder and the lists follow it.
  void Enter(const std::string& folder) {
    model_->DirectoryListBox1DblClick(folder);
    ASSERT_TRUE(view_.Settle()) << folder;
  }
  void TearDown() override {
    EXPECT_TRUE(testing::WaitForWorkers());
    model_.reset();
    std::filesystem::current_path(folder_.Path());
  }

  std::string SealedFolder(const std::u16string& text, std::string_view passphrase) {
    return yanzhou::testing::EncryptSealed(bench_, text, passphrase).outcome.resultFolder;
  }
  std::string FolderWith(const char* name, const Names& files) {
    const std::string folder = folder_ / name;
    std::filesystem::create_directory(folder);
    for (const std::string& file : files) WriteFileBytes(platform::JoinPath(folder, file), "");
    return folder;
  }

  Workbench bench_;
  TempFolder folder_;
  ScopedCurrentDirectory current_{folder_.Path()};
  SealAwareChooser view_;
  std::shared_ptr<RecordingOperations> operations_ = std::make_shared<RecordingOperations>();
  std::unique_ptr<FolderChooserModel> model_;
};

struct SealedShape {
  const char* name;
  Names files;
  std::u16string_view box;  // empty: not recognised
  bool sealed;
};

// Sealed.dat by its exact name, before the plain names: a folder with both is taken as
// sealed, so that its decryption refuses the folder rather than decrypting the plain files.
TEST_F(FolderChooserSealTest, SealedFolderRecognisedByItsFileName) {
  const std::vector<SealedShape> cases{
      {"sealed", {"Sealed.dat"}, kSealedFolderRecognisedText, true},
      {"sealed among others", {"Sealed.dat", "notes.txt"}, kSealedFolderRecognisedText, true},
      {"sealed and plain",
       {"Data.dat", "Sealed.dat", "Select.dat"},
       kSealedFolderRecognisedText,
       true},
      {"plain", {"Data.dat", "Select.dat"}, kResultFolderRecognisedText, false},
      {"longer name", {"MySealed.dat"}, {}, false},
      {"case differs", {"sealed.dat"}, {}, false},
  };
  for (const SealedShape& shape : cases) {
    model_->SealedDecryptFolder.clear();
    model_->DecryptFolder.clear();
    const std::string folder = FolderWith(shape.name, shape.files);
    const std::size_t boxesBefore = view_.boxes.size();
    Enter(folder);
    if (shape.box.empty()) {
      EXPECT_EQ(view_.boxes.size(), boxesBefore) << shape.name;
    } else {
      ASSERT_EQ(view_.boxes.size(), boxesBefore + 1) << shape.name;
      EXPECT_EQ(view_.boxes.back(), shape.box) << shape.name;
    }
    EXPECT_EQ(model_->SealedDecryptFolder, shape.sealed ? folder : "") << shape.name;
    EXPECT_EQ(model_->DecryptFolder, shape.box == kResultFolderRecognisedText ? folder : "")
        << shape.name;
  }
}

// The folder recognised last is the one 确定 decrypts, whichever kind it is.
TEST_F(FolderChooserSealTest, FolderRecognisedLastIsTheOneDecrypted) {
  const std::string sealed = FolderWith("sealed", {"Sealed.dat"});
  const std::string plain = FolderWith("plain", {"Data.dat", "Select.dat"});
  Enter(plain);
  Enter(sealed);
  EXPECT_EQ(model_->SealedDecryptFolder, sealed);
  EXPECT_EQ(model_->DecryptFolder, plain);
  Enter(folder_.Path());
  EXPECT_EQ(model_->SealedDecryptFolder, sealed) << "an ordinary folder changes nothing";
  Enter(plain);
  EXPECT_TRUE(model_->SealedDecryptFolder.empty());
  EXPECT_EQ(model_->DecryptFolder, plain);
}

// Cancelling the passphrase box starts nothing and leaves the chooser open.
TEST_F(FolderChooserSealTest, CancellingThePassphraseLeavesTheChooserOpen) {
  Enter(SealedFolder(u"口令", "right"));
  view_.passphrase.reset();
  model_->Button1Click();
  ASSERT_TRUE(testing::WaitForWorkers());
  EXPECT_EQ(view_.askedFor, std::vector{PassphraseBoxKind::Open});
  EXPECT_EQ(view_.closed, 0);
  EXPECT_TRUE(operations_->Events().empty());
}

struct OpeningCase {
  const char* name;
  std::string passphrase;
  std::u16string decryptedBox;  // empty: Memo2 as it was
  std::vector<std::u16string> messages;
};

// The right passphrase gives the text back exactly; a wrong one, the one refusal, and the
// decrypted text stays as it was. Either way the chooser closes, as for a plain folder.
TEST_F(FolderChooserSealTest, PassphraseOpensTheFolderOnAWorker) {
  const std::u16string text = u"口令加密的文本\r\nabc 123";
  const std::string sealed = SealedFolder(text, "正确的口令");
  const std::vector<OpeningCase> cases{
      {"wrong", "错误的口令", u"", {std::u16string(kSealRefusedText)}},
      {"right", "正确的口令", text + u"\r\n", {}},
  };
  for (const OpeningCase& shape : cases) {
    auto operations = std::make_shared<RecordingOperations>();
    SealAwareChooser view;
    view.passphrase = shape.passphrase;
    FolderChooserModel chooser(view, operations);
    view.model = &chooser;
    chooser.FormShow();
    ASSERT_TRUE(view.Settle()) << shape.name;
    chooser.DirectoryListBox1DblClick(sealed);
    ASSERT_TRUE(view.Settle()) << shape.name;
    chooser.Button1Click();
    ASSERT_TRUE(testing::WaitForWorkers()) << shape.name;
    EXPECT_EQ(view.askedFor, std::vector{PassphraseBoxKind::Open}) << shape.name;
    EXPECT_EQ(view.closed, 1) << shape.name;
    EXPECT_EQ(operations->DecryptedBox(), shape.decryptedBox) << shape.name;
    if (!shape.messages.empty()) {
      EXPECT_EQ(operations->Messages(), shape.messages) << shape.name;
    } else {
      ASSERT_FALSE(operations->Messages().empty()) << shape.name;
      EXPECT_EQ(operations->Messages().back(), kDecryptedText) << shape.name;
    }
  }
}

}  // namespace
}  // namespace yanzhou::forms
