// Memory that runs out in the middle of a run: the run ends with the program's own sentence
// (内存不足), the source box editable again, every lock released, nothing half-written, and the
// next run goes through. The failure is injected where the run asks the window for something,
// as a long text would make the window's copy of it fail.

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "fault_support.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::Workbench;
using Kind = RecordingOperations::Kind;
namespace fs = std::filesystem;

// Worker operations whose `at`-th request of one kind finds no memory.
class OutOfMemoryOperations : public RecordingOperations {
 public:
  OutOfMemoryOperations(std::u16string source, Kind kind, int at)
      : RecordingOperations(std::move(source)), kind_(kind), at_(at) {}

  void AdvanceProgress() override {
    Strike(Kind::Advance);
    RecordingOperations::AdvanceProgress();
  }
  void ShowDecryptedText(const std::u16string& text) override {
    Strike(Kind::ShowText);
    RecordingOperations::ShowDecryptedText(text);
  }
  std::vector<std::u16string> ReadSourceLines() override {
    Strike(Kind::ReadLines);
    return RecordingOperations::ReadSourceLines();
  }

 private:
  void Strike(Kind kind) {
    if (kind == kind_ && ++seen_ == at_) throw std::bad_alloc();
  }

  Kind kind_;
  int at_;
  int seen_ = 0;
};

struct OutOfMemoryCase {
  const char* name;
  bool encryption;
  Kind kind;
  int at;
  std::vector<std::u16string> messages;
};

TEST(ResourceFaults, MemoryThatRunsOutEndsTheRunWithTheProgramsOwnSentence) {
  const std::u16string text = u"砚舟a1，内存";
  const std::vector<OutOfMemoryCase> cases = {
      {"encryption, reading the lines", true, Kind::ReadLines, 1, {u"内存不足，加密失败"}},
      {"encryption, in the middle of the scan",
       true,
       Kind::Advance,
       20983 + 4,  // the code numbers' steps, then four of the text's
       {u"随机码表生成了：20983个随机值，请等待加密完成", u"内存不足，加密失败"}},
      {"decryption, in the middle of Data.dat",
       false,
       Kind::Advance,
       4,
       {u"解密端总共有：7字符", u"内存不足，解密失败"}},
      {"decryption, showing the text",
       false,
       Kind::ShowText,
       1,
       {u"解密端总共有：7字符", u"内存不足，解密失败"}},
  };
  ScopedCodePage codePage(936);
  Workbench bench;
  const std::string folder = bench.Encrypt(text).outcome.resultFolder;
  for (const OutOfMemoryCase& c : cases) {
    const int folders = GetDirectoryCount(bench.StrCrypte());
    auto operations = std::make_shared<OutOfMemoryOperations>(text, c.kind, c.at);
    const RunOutcome outcome = testing::AwaitRun(
        c.encryption
            ? TMyThread::Create(bench.EncryptionShared(operations))
            : TMyThreadDecode::Create(bench.DecryptionShared(operations), FilePathsOf(folder)),
        c.name);
    EXPECT_EQ(outcome.end, RunOutcome::End::Refused) << c.name;
    EXPECT_EQ(outcome.reason, platform::Utf16ToUtf8(c.messages.back())) << c.name;
    EXPECT_EQ(operations->Messages(), c.messages) << c.name;
    if (c.encryption) {
      EXPECT_FALSE(operations->SourceReadOnly()) << c.name;
    }
    for (const auto& event : operations->Events()) EXPECT_NE(event.kind, Kind::ShowText) << c.name;
    EXPECT_EQ(GetDirectoryCount(bench.StrCrypte()), folders) << c.name << ": a folder was made";
    EXPECT_TRUE(testing::AllFree(*bench.EncryptionShared(nullptr).locks)) << c.name;
    EXPECT_TRUE(testing::AllFree(*bench.DecryptionShared(nullptr).locks)) << c.name;
  }
  EXPECT_EQ(bench.Decrypt(folder).operations->DecryptedBox(), text + u"\r\n");
}

}  // namespace
}  // namespace yanzhou
