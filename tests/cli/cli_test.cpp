/*
 * Runs the built command-line program as a separate process and judges it by exit status, standard
 * output, standard error and the files it leaves. The fixture gives each test a fresh temporary
 * folder as the program's current directory, so the workspace starts out absent and the first
 * result is Result_1. Results are expected on standard output and messages on standard error, with
 * status 0 for success, 1 for refused work and 2 for wrong usage. Round trips feed the folder path
 * printed by an encryption back into a decryption.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "process.h"
#include "resultfolder/result_folder.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::ProcessResult;
using testing::TempFolder;
namespace fs = std::filesystem;

class Cli : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return testing::RunProcess(YANZHOU_CLI, arguments, input, folder.Path());
  }
  // Tests compare this with the path the program prints, character for character.
  std::string StrCrypte() const { return folder / "CrypteResult/StrCrypte"; }

  TempFolder folder;
};

// `says` is a fragment looked for in standard error, so the wording around it is free to change.
struct UsageCase {
  std::vector<std::string> arguments;
  std::string says;
};

TEST_F(Cli, RejectsWrongUsageWithStatus2) {
  // An argument that is present but empty must be told apart from a missing one: `decrypt` alone
  // says that it needs a FOLDER, `decrypt ""` that the FOLDER is empty, also after `--`.
  const std::vector<UsageCase> cases = {
      {{}, "no command"},
      {{"frobnicate"}, "unknown command"},
      {{"encrypt", "--bogus"}, "unknown option"},
      {{"decrypt"}, "needs a FOLDER"},
      {{"encrypt", "--code-page"}, "needs a number"},
      {{"encrypt", "--code-page", "abc"}, "not a code page"},
      {{"encrypt", "--code-page", "4242"}, "not supported"},
      {{"encrypt", "a", "b"}, "too many"},
      {{"decrypt", ""}, "the FOLDER is empty"},
      {{"decrypt", "--quiet", "--", ""}, "the FOLDER is empty"},
      {{"encrypt", ""}, "the FILE is empty"},
      // Only the code pages Windows can have as its ANSI code page.
      {{"encrypt", "--code-page", "1200"}, "not supported"},
      {{"decrypt", "--code-page", "65000", "f"}, "not supported"},
      {{"encrypt", "--code-page", "437"}, "not supported"},
      {{"encrypt", "--code-page", "28591"}, "not supported"},
  };
  for (const UsageCase& c : cases) {
    const ProcessResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
  // Help that was asked for is no error: status 0, with the text on standard output.
  const ProcessResult help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("yanzhou-cli encrypt"), std::string::npos);
  EXPECT_NE(help.out.find("yanzhou-cli --version"), std::string::npos);
}

// One line, the program's name and the project's version, and nothing else happens: no
// workspace is made.
TEST_F(Cli, VersionIsOneLineWithTheProjectVersion) {
  const ProcessResult version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "yanzhou-cli " YANZHOU_PROJECT_VERSION "\n");
  EXPECT_TRUE(version.err.empty()) << version.err;
  EXPECT_FALSE(fs::exists(folder / "CrypteResult"));
}

TEST_F(Cli, EncryptsAndDecryptsWithTheMessagesOnStandardError) {
  // The input mixes LF and CRLF and has no final break. The count of 22 expected below is 3 + 12 +
  // 3 characters on the three lines plus two for each of the two breaks. Decryption writes both
  // breaks as LF and ends the last line with one as well.
  const ProcessResult encrypted = Run({"encrypt"}, "你好1\nzweite Zeile\r\n末行，");
  ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
  EXPECT_EQ(encrypted.out, StrCrypte() + "/Result_1\n");
  for (const char* said :
       {"加密文件夹创建成功,文件夹名称为:", "随机码表生成了：20983个随机值，请等待加密完成",
        "加密成功，总共处理了22个字符", "加密完成，可以打开"}) {
    EXPECT_NE(encrypted.err.find(said), std::string::npos) << said << "\n" << encrypted.err;
  }

  const ProcessResult decrypted = Run({"decrypt", StrCrypte() + "/Result_1"});
  ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, "你好1\nzweite Zeile\n末行，\n");
  EXPECT_NE(decrypted.err.find("解密端总共有：22字符\n解密成功！"), std::string::npos)
      << decrypted.err;

  // Quiet drops the messages but must not change the decrypted text.
  const ProcessResult quiet = Run({"decrypt", "--quiet", StrCrypte() + "/Result_1"});
  EXPECT_EQ(quiet.out, decrypted.out);
  EXPECT_TRUE(quiet.err.empty());
}

TEST_F(Cli, ReadsAFileAndKeepsItsFinalLineBreakOut) {
  // The first three bytes are the UTF-8 byte order mark, which must not come back in the decrypted
  // text.
  testing::WriteFileBytes(folder / "in.txt", "\xEF\xBB\xBFline one\nline two\n");
  const ProcessResult encrypted = Run({"encrypt", "--quiet", "in.txt"});
  ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
  EXPECT_TRUE(encrypted.err.empty());
  // Twenty records of eight bytes: two lines of 8 characters, and two breaks counted as two each.
  EXPECT_EQ(fs::file_size(StrCrypte() + "/Result_1/Data.dat"), 8u * 20);
  EXPECT_EQ(Run({"decrypt", StrCrypte() + "/Result_1"}).out, "line one\nline two\n");
}

struct RefusalCase {
  std::vector<std::string> arguments;
  std::string input;
  std::string says;
};

TEST_F(Cli, RefusesBadInputWithStatus1EvenWhenQuiet) {
  // 100001 letters are one more than the limit named in the message. The smiley is reported at
  // column 7 because six characters stand before it. Under code page 1252 the message must name
  // U+3000, although 中 stands earlier in the text.
  const std::vector<RefusalCase> cases = {
      {{"encrypt", "--quiet"}, "abc\xFF", "not valid UTF-8"},
      {{"encrypt", "--quiet"}, "", "请输入待加密字符串"},
      {{"encrypt", "--quiet"},
       std::string(100001, 'a'),
       "待加密字符串最大长度超过100000，加密失败"},
      {{"encrypt", "--quiet"}, "smile \xF0\x9F\x98\x80", "第1行第7列的字符U+1F600"},
      {{"encrypt", "--quiet", "--code-page", "1252"}, "中\xE3\x80\x80文", "U+3000"},
      {{"encrypt", "--quiet", "missing.txt"}, "", "cannot read missing.txt"},
      {{"decrypt", "--quiet", "nowhere"}, "", "nowhere/Select.dat"},
  };
  for (const RefusalCase& c : cases) {
    const ProcessResult result = Run(c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 1) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << c.says << "\n" << result.err;
    EXPECT_TRUE(result.out.empty()) << c.says;
  }
  // None of the refused runs may leave a result folder behind.
  EXPECT_EQ(GetDirectoryCount(StrCrypte()), 0);

  const ProcessResult loud = Run({"encrypt"}, std::string(100001, 'a'));
  EXPECT_EQ(loud.exitCode, 1);
  const std::string message = "待加密字符串最大长度超过100000，加密失败";
  EXPECT_EQ(loud.err.find(message), loud.err.rfind(message));  // said once, not twice
}

TEST_F(Cli, ReportsAWorkspaceThatCannotBeMade) {
  // An ordinary file already bears the workspace's name, so the folder cannot be made whatever
  // rights the test runs with.
  testing::WriteFileBytes(folder / "CrypteResult", "");
  const ProcessResult result = Run({"encrypt"}, "abc");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("加密文件夹创建失败,请检查程序是否为管理员权限"), std::string::npos);
  EXPECT_NE(result.err.find("加密临时文件夹创建失败"), std::string::npos);
}

TEST_F(Cli, UsesTheCodePageItIsGiven) {
  // The expected records differ from the fifth byte on: the number of encoded bytes, then é in
  // that code page, then zeros up to eight bytes. That gives 01 E9 for 1252, 02 A8 A6 for 936 and
  // 02 C3 A9 for 65001.
  for (const auto& [codePage, bytes] : {std::pair{"1252", "\xFF\xFF\xFF\xFF\x01\xE9\x00\x00"},
                                        std::pair{"936", "\xFF\xFF\xFF\xFF\x02\xA8\xA6\x00"},
                                        std::pair{"65001", "\xFF\xFF\xFF\xFF\x02\xC3\xA9\x00"}}) {
    TempFolder own;
    const ProcessResult encrypted = testing::RunProcess(
        YANZHOU_CLI, {"encrypt", "--code-page", codePage}, "\xC3\xA9", own.Path());
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    // Cuts the line break off the printed path.
    const std::string folder = encrypted.out.substr(0, encrypted.out.size() - 1);
    // The length is passed because the record contains zero bytes, and a plain C string would end
    // at the first of them.
    EXPECT_EQ(testing::ReadFileBytes(folder + "/Data.dat"), std::string(bytes, 8)) << codePage;
    const ProcessResult decrypted = testing::RunProcess(
        YANZHOU_CLI, {"decrypt", "--code-page", codePage, folder}, "", own.Path());
    EXPECT_EQ(decrypted.out, "\xC3\xA9\n") << codePage;
  }
}

TEST_F(Cli, TwoProcessesAtOnceWriteTwoFolders) {
  Run({"encrypt"}, "warm-up");  // the workspace exists before the race
  std::vector<testing::StartedProcess> started;
  // All four are started before the first Wait, so that their claims of a result folder can
  // overlap.
  for (int i = 0; i < 4; ++i) {
    started.emplace_back(YANZHOU_CLI, std::vector<std::string>{"encrypt", "--quiet"},
                         "text " + std::to_string(i), folder.Path());
  }
  std::set<std::string> folders;
  for (int i = 0; i < 4; ++i) {
    const ProcessResult result = started[std::size_t(i)].Wait();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string resultFolder = result.out.substr(0, result.out.size() - 1);
    folders.insert(resultFolder);
    // The folder must hold the text given to the very process that printed its name; distinct
    // names alone would not reveal swapped contents.
    EXPECT_EQ(Run({"decrypt", resultFolder}).out, "text " + std::to_string(i) + "\n");
  }
  EXPECT_EQ(folders.size(), 4u);
}

}  // namespace
}  // namespace yanzhou
