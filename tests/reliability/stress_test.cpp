// Many runs at once: encryptions and decryptions on real worker threads of one program, and
// several command-line processes encrypting into one workspace. Every result folder must be
// distinct and complete and decrypt to its own text, and nothing may deadlock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "fault_support.h"
#include "resultfolder/result_folder.h"
#include "support/runs.h"
#include "support/temp_folder.h"
#include "support/text_shapes.h"

namespace yanzhou {
namespace {

using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::Workbench;
namespace fs = std::filesystem;

constexpr int kRunsEachWay = 8;
constexpr int kRounds = 2;

// A text that no other run of the test has: its number, then random text of every shape.
std::u16string TextNumbered(std::mt19937& random, int number) {
  // Appended piece by piece: a literal + temporary string chain trips GCC 12's -Wrestrict
  // at -O3 (a false alarm inside std::basic_string::insert).
  std::u16string text = u"第";
  text += testing::ToText(std::to_string(number));
  text += u"号";
  text += testing::RandomCarriableText(random, 50 + static_cast<int>(random() % 400));
  return text;
}

// What the decrypted-text box holds for a text: its final line break is no line.
std::u16string BoxFor(std::u16string text) {
  if (text.ends_with(u"\r\n")) text.resize(text.size() - 2);
  return text + u"\r\n";
}

void ExpectComplete(const std::string& folder, std::size_t length) {
  const ResultFilePaths paths = FilePathsOf(folder);
  EXPECT_EQ(fs::file_size(paths.data), 8 * length) << folder;
  EXPECT_EQ(fs::file_size(paths.encode), 83932u) << folder;
  EXPECT_EQ(fs::file_size(paths.select), 8u) << folder;
}

// Boxes are closed after a yield, so that runs overtake each other at every box.
std::shared_ptr<RecordingOperations> Operations(std::u16string text = {}) {
  auto operations = std::make_shared<RecordingOperations>(std::move(text));
  operations->AnswerMessagesWith([](const std::u16string&) { std::this_thread::yield(); });
  return operations;
}

TEST(Stress, EightEncryptionsAndEightDecryptionsAtOnceInOneProgram) {
  const ScopedCodePage codePage(936);
  Workbench bench;
  std::mt19937 random(2024);
  int number = 0;

  // Folders for the decryptions, made one after the other.
  std::vector<std::pair<std::string, std::u16string>> made;
  for (int i = 0; i < kRunsEachWay; ++i) {
    const std::u16string text = TextNumbered(random, ++number);
    const auto run = bench.Encrypt(text);
    ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << run.outcome.reason;
    made.emplace_back(run.outcome.resultFolder, text);
  }

  std::set<std::string> folders;
  for (const auto& [folder, text] : made) folders.insert(folder);
  for (int round = 0; round < kRounds; ++round) {
    struct Started {
      std::u16string text;
      std::shared_ptr<RecordingOperations> operations;
      std::shared_future<RunOutcome> run;
    };
    std::vector<Started> encryptions, decryptions;
    for (int i = 0; i < kRunsEachWay; ++i) {
      const std::u16string text = TextNumbered(random, ++number);
      auto encrypting = Operations(text);
      encryptions.push_back(
          {text, encrypting, TMyThread::Create(bench.EncryptionShared(encrypting))});
      const auto& [folder, madeText] = made[static_cast<std::size_t>(i)];
      auto decrypting = Operations();
      decryptions.push_back(
          {madeText, decrypting,
           TMyThreadDecode::Create(bench.DecryptionShared(decrypting), FilePathsOf(folder))});
    }
    for (const Started& d : decryptions) {
      const RunOutcome outcome = testing::AwaitRun(d.run, "a decryption among many");
      EXPECT_EQ(outcome.end, RunOutcome::End::Done) << outcome.reason;
      EXPECT_EQ(d.operations->DecryptedBox(), BoxFor(d.text));
    }
    for (const Started& e : encryptions) {
      const RunOutcome outcome = testing::AwaitRun(e.run, "an encryption among many");
      ASSERT_EQ(outcome.end, RunOutcome::End::Done) << outcome.reason;
      EXPECT_TRUE(folders.insert(outcome.resultFolder).second)
          << "used twice: " << outcome.resultFolder;
      ExpectComplete(outcome.resultFolder, e.text.size());
      EXPECT_EQ(bench.Decrypt(outcome.resultFolder).operations->DecryptedBox(), BoxFor(e.text));
    }
  }
  EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), kRunsEachWay * (kRounds + 1));
  EXPECT_TRUE(testing::AllFree(*bench.EncryptionShared(nullptr).locks));
  EXPECT_TRUE(testing::AllFree(*bench.DecryptionShared(nullptr).locks));
}

constexpr int kProcesses = 4;

// The bytes of a result's three files.
std::string FilesOf(const std::string& folder) {
  const ResultFilePaths paths = FilePathsOf(folder);
  return testing::ReadFileBytes(paths.select) + testing::ReadFileBytes(paths.encode) +
         testing::ReadFileBytes(paths.data);
}

// The processes also race to make the workspace itself in the first round. Before each later
// round the user moves a result away, so the folder count lands on a number that is
// taken and every process has to claim past it, all at once.
TEST(Stress, FourProcessesEncryptIntoOneWorkspaceAtOnce) {
  const ScopedCodePage codePage(936);
  const testing::TempFolder root;
  const std::string strCrypte = root / "CrypteResult/StrCrypte";
  const std::string movedAway = root / "moved";
  fs::create_directory(movedAway);
  std::mt19937 random(4);
  Workbench reader;
  struct Result {
    std::u16string text;
    std::string files;
  };
  std::map<std::string, Result> results;  // by where the folder is now
  int number = 0;
  for (int round = 0; round < kRounds + 1; ++round) {
    if (round > 0) {
      const auto inStrCrypte = std::find_if(results.begin(), results.end(), [&](auto& entry) {
        return entry.first.starts_with(strCrypte + "/Result_");
      });
      ASSERT_NE(inStrCrypte, results.end());
      const std::string moved = movedAway + "/" + std::to_string(round);
      fs::rename(inStrCrypte->first, moved);
      results[moved] = results.extract(inStrCrypte).mapped();
    }
    std::vector<std::u16string> texts;
    std::vector<std::unique_ptr<testing::Child>> children;
    for (int i = 0; i < kProcesses; ++i) {
      // Two lines, given with LF as a file would give them.
      std::u16string first = TextNumbered(random, ++number);
      std::u16string second = testing::RandomCarriableText(random, 100);
      for (std::u16string* line : {&first, &second}) {
        std::erase_if(*line, [](char16_t unit) { return unit == u'\r' || unit == u'\n'; });
      }
      children.push_back(std::make_unique<testing::Child>(
          YANZHOU_CLI, std::vector<std::string>{"encrypt", "--quiet"},
          testing::ChildOptions{root.Path(),
                                testing::ToUtf8(first) + "\n" + testing::ToUtf8(second)}));
      texts.push_back(first + u"\r\n" + second);
    }
    for (int i = 0; i < kProcesses; ++i) {
      const testing::ChildResult result = children[static_cast<std::size_t>(i)]->Wait();
      ASSERT_FALSE(result.timedOut) << "an encrypting process never ended";
      ASSERT_EQ(result.exitCode, 0) << result.err;
      ASSERT_TRUE(result.out.ends_with("\n"));
      const std::string folder = result.out.substr(0, result.out.size() - 1);
      const std::u16string& text = texts[static_cast<std::size_t>(i)];
      EXPECT_FALSE(results.contains(folder)) << "used twice: " << folder;
      ExpectComplete(folder, text.size());
      results[folder] = {text, FilesOf(folder)};
    }
  }
  // Every result, also those written before and those moved away, is as its process left it
  // and decrypts to its own text.
  for (const auto& [folder, result] : results) {
    EXPECT_EQ(FilesOf(folder), result.files) << folder;
    EXPECT_EQ(reader.Decrypt(folder).operations->DecryptedBox(), BoxFor(result.text)) << folder;
  }
  EXPECT_EQ(results.size(), std::size_t{kProcesses * (kRounds + 1)});
  EXPECT_EQ(GetDirectoryCount(strCrypte), kProcesses * (kRounds + 1) - kRounds);
}

}  // namespace
}  // namespace yanzhou
