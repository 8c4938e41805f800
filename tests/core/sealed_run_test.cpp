/*
 * Seals texts into result folders under a passphrase, opens them again, and checks both the
 * messages shown and the bytes on disk. The sealing goes through EncryptSealed and DecryptSealed
 * on a shared Workbench, while the bench's plain Encrypt and Decrypt serve as the yardstick for
 * text, folder numbering and recognisable bytes. The later tests read Sealed.dat itself, by fixed
 * offsets or through ReadSealedHeader, so they depend on the file's layout as well as on its
 * behaviour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "seal/sealed_file.h"
#include "support/sealed_runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::ReadFileBytes;
using testing::ScopedCodePage;
using testing::Workbench;
using testing::WriteFileBytes;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test has its own bench. Within one test
// the folders add up in that bench.
class SealedRun : public ::testing::Test {
 protected:
  // A sealed folder of `text`, its path.
  std::string Sealed(const std::u16string& text, std::string_view passphrase) {
    const auto run = testing::EncryptSealed(bench, text, passphrase);
    // An ASSERT cannot stand in a function that returns a value, so a failed seal is recorded here
    // and the test runs on with whatever folder the outcome holds.
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Done) << run.outcome.reason;
    return run.outcome.resultFolder;
  }

  // Members are built in order of declaration and destroyed in reverse, so the code page is set
  // before the bench exists and put back after it has gone.
  ScopedCodePage codePage{936};
  Workbench bench;
};

TEST_F(SealedRun, GivesBackTheTextAPlainFolderGives) {
  // Covers text mixed with digits, CRLF line ends, an ideographic space between letters, and a run
  // of 5000 equal characters.
  const std::vector<std::u16string> texts = {u"你好1", u"第一行\r\n第二行，zweite Zeile\r\n",
                                             u"ab\u3000cd", std::u16string(5000, u'砚')};
  for (const std::u16string& text : texts) {
    const auto plain = bench.Encrypt(text);
    ASSERT_EQ(plain.outcome.end, RunOutcome::End::Done);
    const std::string sealed = Sealed(text, "口令 passphrase");

    const auto fromPlain = bench.Decrypt(plain.outcome.resultFolder);
    const auto fromSealed = testing::DecryptSealed(bench, sealed, "口令 passphrase");
    ASSERT_EQ(fromSealed.outcome.end, RunOutcome::End::Done) << fromSealed.outcome.reason;
    // The plain folder's result is the expected value, so sealing must change neither the text nor
    // the messages a user sees.
    EXPECT_EQ(fromSealed.operations->DecryptedBox(), fromPlain.operations->DecryptedBox());
    EXPECT_EQ(fromSealed.operations->Messages(), fromPlain.operations->Messages());
  }
}

TEST_F(SealedRun, WritesOnlySealedDatIntoANumberedFolder) {
  // A plain run between two sealed ones shows that both kinds draw from one sequence of folder
  // numbers.
  const std::string first = Sealed(u"一", "p");
  const std::string second = bench.Encrypt(u"二").outcome.resultFolder;
  const std::string third = Sealed(u"三", "p");
  EXPECT_EQ(first, platform::JoinPath(bench.StrCrypte(), "Result_1"));
  EXPECT_EQ(second, platform::JoinPath(bench.StrCrypte(), "Result_2"));
  EXPECT_EQ(third, platform::JoinPath(bench.StrCrypte(), "Result_3"));
  for (const std::string& folder : {first, third}) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // Comparing the whole list fails on an extra file as well as on a missing one.
    EXPECT_EQ(names, std::vector<std::string>{"Sealed.dat"});
  }
}

TEST_F(SealedRun, RefusesAWrongPassphraseWithTheOneRefusal) {
  const std::string folder = Sealed(u"秘密", "right");
  // Near misses of "right": one letter short, a trailing space and a different case must all fail,
  // so the passphrase is neither trimmed nor case-folded.
  for (const char* wrong : {"wrong", "righ", "right ", "Right", "x"}) {
    const auto run = testing::DecryptSealed(bench, folder, wrong);
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused) << wrong;
    EXPECT_EQ(run.operations->Messages(),
              std::vector<std::u16string>{std::u16string(kSealRefusedText)});
    EXPECT_TRUE(run.operations->DecryptedBox().size() <= 1) << "nothing is shown";
  }
}

TEST_F(SealedRun, RefusesAFolderWithAPlainFileBesideSealedDat) {
  for (std::string_view name : {kDataFileName, kEncodeFileName, kSelectFileName}) {
    // A new folder for each name keeps exactly one plain file beside Sealed.dat. The passphrase is
    // the right one, so the refusal must come from the mixture.
    const std::string folder = Sealed(u"秘密", "p");
    WriteFileBytes(platform::JoinPath(folder, name), std::string(8, '\0'));
    const auto run = testing::DecryptSealed(bench, folder, "p");
    EXPECT_EQ(run.outcome.end, RunOutcome::End::Refused) << name;
    EXPECT_EQ(run.operations->Messages(),
              std::vector<std::u16string>{std::u16string(kMixedFolderText)});
  }
}

TEST_F(SealedRun, LeavesNoPieceOfTheTextInTheFolder) {
  // Long runs of one character and of ASCII, which the plain format keeps recognisable.
  const std::u16string text = u"AAAAAAAAAAAAAAAA机密机密机密机密secretsecretsecret\r\n0123456789";
  const std::string sealed = ReadFileBytes(platform::JoinPath(Sealed(text, "p"), "Sealed.dat"));
  const std::string plainFolder = bench.Encrypt(text).outcome.resultFolder;
  const std::string plainData = ReadFileBytes(FilePathsOf(plainFolder).data);
  const std::string utf8 = platform::Utf16ToUtf8(text);
  // Every 6-byte piece of the UTF-8 text and every record of the plain Data.dat: long enough
  // that random bytes hold none of them by chance.
  const struct {
    const std::string* source;
    std::size_t size;
  } pieces[] = {{&utf8, 6}, {&plainData, 8}};
  for (const auto& [source, size] : pieces) {
    // Steps by whole pieces, without overlap: a 16-byte source cut by 6 is searched for at 0 and
    // 6, and its last four bytes form no piece.
    for (std::size_t at = 0; at + size <= source->size(); at += size) {
      EXPECT_EQ(sealed.find(source->substr(at, size)), std::string::npos) << "piece at " << at;
    }
  }
  // The pieces above start at multiples of their size, so a word that begins between two of them
  // is looked for by itself.
  EXPECT_EQ(sealed.find("secret"), std::string::npos);
  EXPECT_EQ(sealed.find("AAAA"), std::string::npos);
}

TEST_F(SealedRun, TwoSealsOfOneTextShareNoSaltNonceOrBytes) {
  const std::string a = ReadFileBytes(platform::JoinPath(Sealed(u"同", "p"), "Sealed.dat"));
  const std::string b = ReadFileBytes(platform::JoinPath(Sealed(u"同", "p"), "Sealed.dat"));
  ASSERT_EQ(a.size(), b.size());
  // The offsets follow on from each other: 22 bytes of fixed header, 16 of salt up to 38, 12 of
  // nonce up to 50, then the bytes after the nonce.
  EXPECT_EQ(a.substr(0, 22), b.substr(0, 22)) << "magic, version and costs";
  EXPECT_NE(a.substr(22, 16), b.substr(22, 16)) << "salt";
  EXPECT_NE(a.substr(38, 12), b.substr(38, 12)) << "nonce";
  EXPECT_NE(a.substr(50, 64), b.substr(50, 64));
}

TEST_F(SealedRun, RecordsTheCostItWasSealedWith) {
  const seal::Argon2Cost cost{1024, 2, 2};
  const auto run = testing::EncryptSealed(bench, u"本", "p", cost);
  ASSERT_EQ(run.outcome.end, RunOutcome::End::Done);
  const std::string file =
      ReadFileBytes(platform::JoinPath(run.outcome.resultFolder, "Sealed.dat"));
  const auto header =
      seal::ReadSealedHeader({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  // Stops here if the header was not read, since std::get would throw on the other alternative.
  ASSERT_TRUE(std::holds_alternative<seal::SealedHeader>(header));
  const auto& read = std::get<seal::SealedHeader>(header);
  EXPECT_EQ(read.cost.memoryKiB, 1024u);
  EXPECT_EQ(read.cost.passes, 2u);
  EXPECT_EQ(read.cost.lanes, 2u);
  // No cost is passed this time, unlike in the sealing call above.
  const auto opened = testing::DecryptSealed(bench, run.outcome.resultFolder, "p");
  EXPECT_EQ(opened.outcome.end, RunOutcome::End::Done) << opened.outcome.reason;
}

}  // namespace
}  // namespace yanzhou
