#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"
#include "platform/text.h"
#include "seal/sealed_file.h"
#include "support/sealed_runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::ReadFileBytes;
using testing::ScopedCodePage;
using testing::Workbench;
using testing::WriteFileBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

bool Opens(const Bytes& file, std::string_view passphrase) {
  return std::holds_alternative<ResultFileBytes>(
      seal::OpenSealedFile(file, testing::SecretOf(passphrase)));
}

// A sealed folder the worker wrote, cheaply, and its Sealed.dat.
class SealedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto run = testing::EncryptSealed(bench, u"封存的文本", "口令");
    ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << run.outcome.reason;
    folder = run.outcome.resultFolder;
    path = platform::JoinPath(folder, seal::kSealedFileName);
    file = AsBytes(ReadFileBytes(path));
    ASSERT_TRUE(Opens(file, "口令"));
  }

  // The worker's answer to Sealed.dat replaced by `bytes`.
  testing::Workbench::Decryption DecryptAs(const Bytes& bytes) {
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return testing::DecryptSealed(bench, folder, "口令");
  }

  ScopedCodePage codePage{936};
  Workbench bench;
  std::string folder, path;
  Bytes file;
};

// Whether byte `at` of a file of `size` bytes is flipped. Every one here; in the Windows build,
// whose libgcrypt runs some twenty times slower under Wine, every byte of the first and last
// 4 KiB (the header, the first records, the tag) and every 61st between, so that the test
// stays within the Windows stage's time.
bool Flipped(std::size_t at, std::size_t size) {
#ifdef _WIN32
  constexpr std::size_t kEnds = 4096;
  return at < kEnds || at + kEnds >= size || at % 61 == 0;
#else
  (void)at;
  (void)size;
  return true;
#endif
}

TEST_F(SealedFile, RefusesEveryByteFlipped) {
  // The lowest bit of one byte, the highest of the next: both ends of every byte are covered
  // across its neighbours, at one opening per byte.
  Bytes changed = file;
  for (std::size_t at = 0; at < file.size(); ++at) {
    if (!Flipped(at, file.size())) continue;
    const std::uint8_t flip = at % 2 == 0 ? 0x01 : 0x80;
    changed[at] ^= flip;
    ASSERT_FALSE(Opens(changed, "口令")) << "byte " << at << " flipped by " << int(flip);
    changed[at] ^= flip;
  }
}

TEST_F(SealedFile, RefusesChangesThroughTheWorkerWithTheOneRefusal) {
  const std::vector<std::size_t> places = {
      0, 7, 10, 14, 18, 22, 37, 38, 49, 50, 51, file.size() / 2, file.size() - 17, file.size() - 1};
  for (const std::size_t at : places) {
    Bytes changed = file;
    changed[at] ^= 0x01;
    const auto run = DecryptAs(changed);
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused) << at;
    EXPECT_EQ(run.operations->Messages(),
              std::vector<std::u16string>{std::u16string(kSealRefusedText)})
        << at;
    EXPECT_LE(run.operations->DecryptedBox().size(), 1u) << "nothing shown for byte " << at;
  }
}

TEST_F(SealedFile, RefusesTheFileCutShortOrGrown) {
  const std::vector<std::size_t> lengths = {
      0, 1, 8, 10, 49, 50, 51, 65, 66, 67, file.size() / 2, file.size() - 16, file.size() - 1};
  for (const std::size_t length : lengths) {
    const auto run = DecryptAs(Bytes(file.begin(), file.begin() + std::ptrdiff_t(length)));
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused) << length;
    EXPECT_EQ(run.operations->Messages(),
              std::vector<std::u16string>{std::u16string(kSealRefusedText)})
        << length;
  }
  Bytes grown = file;
  grown.push_back(0);
  EXPECT_FALSE(Opens(grown, "口令"));
  EXPECT_FALSE(Opens(Bytes(seal::kMostSealedFileSize + 1, 0), "口令"));
}

TEST_F(SealedFile, NamesAVersionItDoesNotKnow) {
  for (const std::uint16_t version : {0, 2, 7, 0xffff}) {
    Bytes changed = file;
    changed[8] = std::uint8_t(version);
    changed[9] = std::uint8_t(version >> 8);
    const auto run = DecryptAs(changed);
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused) << version;
    EXPECT_EQ(
        run.operations->Messages(),
        std::vector<std::u16string>{u"Sealed.dat的格式版本为" + platform::DecimalText(version) +
                                    u"，本程序只能打开版本1，请用更新的版本解密"});
  }
}

TEST_F(SealedFile, RefusesCostsOutOfBoundsBeforeDeriving) {
  struct Cost {
    std::uint32_t memoryKiB, passes, lanes;
  };
  // Each would take gigabytes, minutes, or is no Argon2 cost at all.
  const std::vector<Cost> costs = {{seal::kMostMemoryKiB + 1, 1, 1},
                                   {0xffffffff, 1, 1},
                                   {64, seal::kMostPasses + 1, 1},
                                   {64, 0xffffffff, 1},
                                   {1024, 1, seal::kMostLanes + 1},
                                   {64, 0, 1},
                                   {64, 1, 0},
                                   {7, 1, 1},
                                   {15, 1, 2}};
  for (const Cost& cost : costs) {
    seal::SealedHeader header = std::get<seal::SealedHeader>(seal::ReadSealedHeader(file));
    header.cost = {cost.memoryKiB, cost.passes, cost.lanes};
    Bytes changed = file;
    const auto bytes = header.Bytes();
    std::copy(bytes.begin(), bytes.end(), changed.begin());
    EXPECT_TRUE(std::holds_alternative<seal::NotOpened>(seal::ReadSealedHeader(changed)))
        << cost.memoryKiB << " " << cost.passes << " " << cost.lanes;
    EXPECT_FALSE(Opens(changed, "口令"));
  }
}

TEST_F(SealedFile, RefusesSealedDatThatIsNoRegularFile) {
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  const auto run = testing::DecryptSealed(bench, folder, "口令");
  EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused);
  ASSERT_EQ(run.operations->Messages().size(), 1u);
  EXPECT_NE(run.operations->Messages()[0].find(u"不是普通文件"), std::u16string::npos);
}

}  // namespace
}  // namespace yanzhou
