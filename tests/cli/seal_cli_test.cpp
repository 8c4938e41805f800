/*
 * Checks sealing and opening through the real command line, with passphrases handed over in files.
 * Tests first write passphrase files into the fixture's folder, then seal a text or try to, and
 * judge the program by its status, its two output streams and the result folder. Since every test
 * has its own workspace, Folder(1) is the first result made in it. The refusals also check that
 * nothing reaches standard output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::ProcessResult;
using testing::TempFolder;
namespace fs = std::filesystem;

constexpr const char* kRefusal = "口令错误或文件已被改动，无法解密";

// The real program with real passphrase files; each seal and each opening derives a key at
// the program's own cost.
class SealCli : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return testing::RunProcess(YANZHOU_CLI, arguments, input, folder.Path());
  }
  // Writes the bytes exactly as given, so line endings are the test's choice; a repeated name
  // replaces the earlier file.
  std::string PassphraseFile(const std::string& name, const std::string& content) {
    const std::string path = folder / name;
    testing::WriteFileBytes(path, content);
    return path;
  }
  std::string Folder(int n) const {
    return folder / ("CrypteResult/StrCrypte/Result_" + std::to_string(n));
  }

  TempFolder folder;
};

TEST_F(SealCli, SealsAndOpensWithAPassphraseFile) {
  // Three files for one passphrase: only the first line counts, and its LF or CRLF ending is not
  // part of it. Sealing with one must therefore allow opening with each of the three.
  const std::string lf = PassphraseFile("lf", "砚舟 口令\nsecond line is no part of it\n");
  const std::string crlf = PassphraseFile("crlf", "砚舟 口令\r\n");
  const std::string bare = PassphraseFile("bare", "砚舟 口令");
  const ProcessResult sealed = Run({"encrypt", "--passphrase-file", lf}, "你好1\nzweite Zeile\n");
  ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
  EXPECT_EQ(sealed.out, Folder(1) + "\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder(1))) {
    names.push_back(entry.path().filename().string());
  }
  // Sealed.dat must be the only entry; a plain Data.dat or Select.dat beside it would fail here.
  EXPECT_EQ(names, std::vector<std::string>{"Sealed.dat"});

  for (const std::string& file : {lf, crlf, bare}) {
    const ProcessResult opened = Run({"decrypt", "--passphrase-file", file, Folder(1)});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(opened.out, "你好1\nzweite Zeile\n");
    EXPECT_NE(opened.err.find("解密成功！"), std::string::npos) << opened.err;
  }
}

TEST_F(SealCli, RefusesWhatCannotOpenASealedFolder) {
  const std::string right = PassphraseFile("right", "right\n");
  // The cases below all work on this one sealed folder, so without it none of them would mean
  // anything.
  ASSERT_EQ(Run({"encrypt", "--passphrase-file", right}, "机密").exitCode, 0);
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  };
  // "righ" lacks just the last letter of the right passphrase and must get the same refusal as a
  // wholly different one. A file holding just a line break counts as an empty passphrase, while a
  // missing file is reported as unreadable.
  const std::vector<Case> cases = {
      {{"decrypt", Folder(1)}, "需要口令"},
      {{"decrypt", "--quiet", Folder(1)}, "需要口令"},
      {{"decrypt", "--passphrase-file", PassphraseFile("wrong", "wrong\n"), Folder(1)}, kRefusal},
      {{"decrypt", "--quiet", "--passphrase-file", PassphraseFile("w2", "righ"), Folder(1)},
       kRefusal},
      {{"decrypt", "--passphrase-file", PassphraseFile("empty", "\n"), Folder(1)}, "口令不能为空"},
      {{"decrypt", "--passphrase-file", folder / "missing", Folder(1)}, "无法读取"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 1) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(result.err.find("right"), std::string::npos) << "no passphrase in a message";
  }
}

TEST_F(SealCli, RefusesAnEmptyPassphraseBeforeAnyFolderIsMade) {
  // In each of these the first line is empty; in the last, the text on the second line must not be
  // taken instead.
  for (const std::string content : {"", "\n", "\r\n", "\nsecond line"}) {
    const ProcessResult result =
        Run({"encrypt", "--passphrase-file", PassphraseFile("empty", content)}, "文本");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("口令不能为空"), std::string::npos) << result.err;
    // Checked in every round, since a folder left by one would also show in the next.
    EXPECT_FALSE(fs::exists(Folder(1)));
  }
}

TEST_F(SealCli, TakesNoPassphraseOnTheCommandLine) {
  // The first two try to pass the passphrase itself, the others leave the file name out or empty.
  // All are wrong usage, and the message must not repeat the word that was typed as a passphrase.
  const std::vector<std::vector<std::string>> usages = {
      {"encrypt", "--passphrase", "hunter2"},
      {"decrypt", "--passphrase=hunter2", "f"},
      {"encrypt", "--passphrase-file"},
      {"decrypt", "--passphrase-file", "", "f"},
  };
  for (const auto& arguments : usages) {
    const ProcessResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2) << arguments[1];
    EXPECT_EQ(result.err.find("hunter2"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
  EXPECT_NE(Run({"--help"}).out.find("--passphrase-file F"), std::string::npos);
}

TEST_F(SealCli, IgnoresAPassphraseFileForAPlainFolder) {
  ASSERT_EQ(Run({"encrypt"}, "明文").exitCode, 0);
  const std::string file = PassphraseFile("p", "p\n");
  // The missing file shows that a plain folder opens even when the passphrase file could not be
  // read at all.
  for (const std::string& given : {file, folder / "missing"}) {
    const ProcessResult result = Run({"decrypt", "--passphrase-file", given, Folder(1)});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "明文\n");
  }
}

}  // namespace
}  // namespace yanzhou
