// yanzhou-cli used as a hostile or unlucky user would: inputs that are folders, FIFOs, devices
// or endless; standard output that is full or a closed pipe; a file-size limit; a broken link
// in the workspace. Every case ends with a message and the documented status, within the
// deadlock limit, and leaves earlier results as they were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "fault_support.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

using testing::ChildOptions;
using testing::ChildResult;
using testing::TempFolder;
namespace fs = std::filesystem;

constexpr std::string_view kTooLong = "待加密字符串最大长度超过100000，加密失败";

std::string Reason(int error) {
  return std::strerror(error);
}

// Writes into a FIFO from a thread of its own: `bytes` once, or for ever when `endless`,
// until the reader goes away. SIGPIPE is ignored while it lives, so that a reader who stops
// early gives EPIPE here.
class FifoWriter {
 public:
  FifoWriter(std::string path, std::string bytes, bool endless)
      : previous_(std::signal(SIGPIPE, SIG_IGN)),
        thread_([path = std::move(path), bytes = std::move(bytes), endless] {
          const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the reader
          if (fd < 0) return;
          do {
            if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) < 0) break;
          } while (endless);
          ::close(fd);
        }) {}
  ~FifoWriter() {
    thread_.join();
    std::signal(SIGPIPE, previous_);
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

 private:
  void (*previous_)(int);
  std::thread thread_;
};

class CliHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    const ChildResult made = Run({"encrypt", "--quiet"}, "早先的结果");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    earlier = made.out.substr(0, made.out.size() - 1);
  }

  ChildResult Run(const std::vector<std::string>& arguments, std::string input = "") {
    ChildOptions options;
    options.directory = root.Path();
    options.input = std::move(input);
    return Run(arguments, options);
  }
  ChildResult Run(const std::vector<std::string>& arguments, const ChildOptions& options) {
    const ChildResult result = testing::RunChild(YANZHOU_CLI, arguments, options);
    EXPECT_FALSE(result.timedOut) << arguments.front();
    return result;
  }

  void ExpectEarlierResultUnharmed() {
    const ChildResult back = Run({"decrypt", "--quiet", earlier});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, "早先的结果\n");
  }

  int ResultFolderCount() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(root / "CrypteResult/StrCrypte")) {
      count += entry.is_directory() ? 1 : 0;
    }
    return count;
  }

  TempFolder root;
  std::string earlier;
};

struct InputCase {
  const char* name;
  std::function<std::string(const TempFolder& root)> prepare;  // gives the FILE argument
  std::string says;  // what standard error holds after "yanzhou-cli: "
};

TEST_F(CliHostile, EncryptRefusesAFileItCannotTakeWithStatus1) {
  std::unique_ptr<FifoWriter> writer;
  const auto fifo = [&](std::string bytes, bool endless) {
    return [&writer, bytes, endless](const TempFolder& f) {
      const std::string path = f / "fifo";
      fs::remove(path);
      if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
      writer = std::make_unique<FifoWriter>(path, bytes, endless);
      return path;
    };
  };
  const std::vector<InputCase> cases = {
      {"a folder", [](auto& f) { return f / "CrypteResult"; },
       "cannot read " + (root / "CrypteResult") + ": " + Reason(EISDIR)},
      {"a missing file", [](auto&) { return std::string("missing.txt"); },
       "cannot read missing.txt: " + Reason(ENOENT)},
      {"/dev/zero", [](auto&) { return std::string("/dev/zero"); }, std::string(kTooLong)},
      {"a FIFO whose writer writes nothing", fifo("", false), "请输入待加密字符串"},
      {"a FIFO whose writer never stops", fifo(std::string(65536, 'a'), true),
       std::string(kTooLong)},
      {"a FIFO with NULs that never stop", fifo(std::string(65536, '\0'), true),
       std::string(kTooLong)},
      {"a FIFO with a short text", fifo("经由管道", false), ""},
  };
  for (const InputCase& c : cases) {
    const std::string file = c.prepare(root);
    const int before = ResultFolderCount();
    const ChildResult result = Run({"encrypt", "--quiet", file});
    writer.reset();
    if (c.says.empty()) {  // the one that is no fault
      EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
      EXPECT_EQ(ResultFolderCount(), before + 1) << c.name;
      continue;
    }
    EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(result.err, "yanzhou-cli: " + c.says + "\n") << c.name;
    EXPECT_EQ(ResultFolderCount(), before) << c.name;
  }
  ExpectEarlierResultUnharmed();
}

TEST_F(CliHostile, EncryptRefusesAFileItMayNotRead) {
  const std::string file = root / "secret.txt";
  testing::WriteFileBytes(file, "不许读");
  fs::permissions(file, fs::perms::none);
  ChildOptions options;
  options.directory = root.Path();
  options.unprivileged = true;  // root reads whatever the permissions say
  if (testing::RunningAsRoot()) fs::permissions(root.Path(), fs::perms::all);
  if (!testing::RunningAsRoot() && !testing::PermissionsAreEnforced(root.Path())) {
    GTEST_SKIP() << "this user may read whatever the permissions say";
  }
  const ChildResult result = Run({"encrypt", "--quiet", file}, options);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.err, "yanzhou-cli: cannot read " + file + ": " + Reason(EACCES) + "\n");
}

// Standard input that never ends, or is far too long, is refused as soon as it is certainly
// longer than an encryption takes, not read to its end.
TEST_F(CliHostile, EncryptStopsReadingEndlessStandardInput) {
  ChildOptions options;
  options.directory = root.Path();
  options.inputPath = "/dev/zero";
  const ChildResult zeros = Run({"encrypt"}, options);
  EXPECT_EQ(zeros.exitCode, 1);
  EXPECT_EQ(zeros.err, "yanzhou-cli: " + std::string(kTooLong) + "\n");

  // Just over the limit, and just under it with three bytes a code unit.
  const ChildResult over = Run({"encrypt", "--quiet"}, std::string(100001, 'a'));
  EXPECT_EQ(over.exitCode, 1);
  EXPECT_EQ(over.err, "yanzhou-cli: " + std::string(kTooLong) + "\n");
  std::string longest = "\xEF\xBB\xBF";  // a byte-order mark is no text
  for (int i = 0; i < 100000; ++i) longest += "砚";
  const ChildResult fits = Run({"encrypt", "--quiet"}, longest);
  EXPECT_EQ(fits.exitCode, 0) << fits.err;
  ExpectEarlierResultUnharmed();
}

struct OutputCase {
  const char* name;
  std::vector<std::string> arguments;
  std::function<void(ChildOptions&)> output;
  std::string says;  // the start of what standard error holds after "yanzhou-cli: "
};

// Text that could not be written out is a failure, never a success.
TEST_F(CliHostile, AFailedWriteToStandardOutputEndsWithStatus1) {
  const auto full = [](ChildOptions& o) { o.outputPath = "/dev/full"; };
  const auto closedPipe = [](ChildOptions& o) { o.outputToClosedPipe = true; };
  const std::vector<OutputCase> cases = {
      {"decrypt > /dev/full",
       {"decrypt", "--quiet", earlier},
       full,
       "解密出的文本无法写到标准输出：" + Reason(ENOSPC)},
      {"decrypt into a closed pipe",
       {"decrypt", "--quiet", earlier},
       closedPipe,
       "解密出的文本无法写到标准输出：" + Reason(EPIPE)},
      {"encrypt > /dev/full", {"encrypt", "--quiet"}, full, "结果文件夹"},
      {"encrypt into a closed pipe", {"encrypt", "--quiet"}, closedPipe, "结果文件夹"},
      {"--help > /dev/full", {"--help"}, full, "用法说明无法写到标准输出：" + Reason(ENOSPC)},
  };
  for (const OutputCase& c : cases) {
    ChildOptions options;
    options.directory = root.Path();
    options.input = "新的文本";
    c.output(options);
    const int before = ResultFolderCount();
    const ChildResult result = Run(c.arguments, options);
    EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err;
    EXPECT_TRUE(result.err.starts_with("yanzhou-cli: " + c.says)) << c.name << ": " << result.err;
    if (c.arguments.front() != "encrypt") continue;
    // The result is written; standard error names it, since standard output could not.
    EXPECT_EQ(ResultFolderCount(), before + 1) << c.name;
    const std::string folder = root / "CrypteResult/StrCrypte/Result_" + std::to_string(before + 1);
    EXPECT_NE(result.err.find(folder), std::string::npos) << c.name << ": " << result.err;
    EXPECT_NE(
        result.err.find(Reason(c.name == std::string("encrypt > /dev/full") ? ENOSPC : EPIPE)),
        std::string::npos)
        << c.name;
    EXPECT_EQ(Run({"decrypt", "--quiet", folder}).out, "新的文本\n") << c.name;
  }
  ExpectEarlierResultUnharmed();
}

// A file-size limit set by the shell (ulimit -f) with SIGXFSZ at its default: the write fails
// and is reported, the process is not killed.
TEST_F(CliHostile, AFileSizeLimitIsReportedNotFatal) {
  ChildOptions options;
  options.directory = root.Path();
  options.input = std::string(200, 'x');
  options.fileSizeLimit = 1000;
  options.keepFileSizeSignal = true;
  const ChildResult result = Run({"encrypt", "--quiet"}, options);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(result.err, "yanzhou-cli: cannot write to " + (root / "CrypteResult/StrCrypte") +
                            "/Result_2/Data.dat: " + Reason(EFBIG) + "\n");
  ExpectEarlierResultUnharmed();
}

// Broken links and link loops in StrCrypte are no folders; they must not stop encryptions.
TEST_F(CliHostile, LinksThatLeadNowhereInStrCrypteDoNotStopEncryptions) {
  const std::string strCrypte = root / "CrypteResult/StrCrypte";
  fs::create_symlink(strCrypte + "/gone", strCrypte + "/broken");
  fs::create_symlink(strCrypte + "/loop", strCrypte + "/loop");
  const ChildResult result = Run({"encrypt", "--quiet"}, "照样加密");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, strCrypte + "/Result_2\n");
  EXPECT_EQ(Run({"decrypt", "--quiet", strCrypte + "/Result_2"}).out, "照样加密\n");
  ExpectEarlierResultUnharmed();
}

}  // namespace
}  // namespace yanzhou
