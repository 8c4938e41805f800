#include "cli/commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "cli/console_operations.h"
#include "cli/console_output.h"
#include "decryption/decryption_thread.h"
#include "encryption/encryption_thread.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "workspace/workspace.h"

namespace yanzhou::cli {
namespace {

constexpr std::u16string_view kEmptyText = u"请输入待加密字符串";
constexpr std::u16string_view kNoWorkspaceText = u"加密临时文件夹创建失败";

int Fail(const std::string& reason) {
  WriteError("yanzhou-cli: " + reason + "\n");
  return kExitFailed;
}

int Fail(std::u16string_view reason) {
  return Fail(platform::Utf16ToUtf8(reason));
}

std::optional<std::string> ReadInput(const Arguments& arguments, std::string& error) {
  std::string bytes;
  if (!arguments.path) {
    if (!ReadAllInput(bytes)) error = "cannot read standard input";
    return error.empty() ? std::optional(bytes) : std::nullopt;
  }
  // The path is UTF-8 on every platform; as char8_t text std::filesystem takes it so.
  const std::u8string path(arguments.path->begin(), arguments.path->end());
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), {});
  if (!file && !file.eof()) {
    error = "cannot read " + *arguments.path;
    return std::nullopt;
  }
  return bytes;
}

// The text as the source box holds it: CR LF between lines.
std::u16string AsSourceText(std::u16string_view text) {
  if (text.starts_with(u'\uFEFF')) text.remove_prefix(1);  // a byte-order mark is no text
  std::u16string source;
  source.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lineFeedAlone = text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r');
    if (lineFeedAlone) source.push_back(u'\r');
    source.push_back(text[i]);
  }
  return source;
}

// What the decrypted-text box would hold, for a terminal or a file: LF between lines.
std::string AsPrintedText(std::u16string_view text) {
  std::u16string printed;
  printed.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    printed.push_back(text[i]);
  }
  printed.push_back(u'\n');
  return platform::Utf16ToUtf8(printed);
}

// The run's own message told the user already, unless --quiet kept it back; a failure is
// silent in the worker and always told here.
int Finish(const RunOutcome& outcome, const Arguments& arguments) {
  if (outcome.end == RunOutcome::End::Failed || arguments.quiet) return Fail(outcome.reason);
  return kExitFailed;
}

}  // namespace

int RunEncrypt(const Arguments& arguments) {
  std::string error;
  const std::optional<std::string> bytes = ReadInput(arguments, error);
  if (!bytes) return Fail(error);
  const std::optional<std::u16string> text = platform::Utf8ToUtf16(*bytes);
  if (!text) return Fail("the input is not valid UTF-8 text");
  const std::u16string source = AsSourceText(*text);
  if (source.empty()) return Fail(kEmptyText);

  std::string currentDirectory;
  try {
    currentDirectory = platform::CurrentDirectory();
  } catch (const platform::IoError& failure) {
    return Fail(failure.what());
  }
  const TempDirOutcome workspace = CreateTempDir(currentDirectory);
  if (!arguments.quiet) WriteError(platform::Utf16ToUtf8(workspace.status) + "\n");
  if (!workspace.workspace) return Fail(kNoWorkspaceText);

  auto operations = std::make_shared<ConsoleOperations>(source, arguments.quiet);
  const RunOutcome outcome =
      TMyThread::Create({operations, std::make_shared<EncryptionLocks>(), workspace.workspace})
          .get();
  operations->ClearProgress();
  if (outcome.end != RunOutcome::End::Done) return Finish(outcome, arguments);
  WriteOut(outcome.resultFolder + "\n");
  return kExitDone;
}

int RunDecrypt(const Arguments& arguments) {
  auto operations = std::make_shared<ConsoleOperations>(std::u16string(), arguments.quiet);
  const RunOutcome outcome =
      TMyThreadDecode::Create({operations, std::make_shared<DecryptionLocks>()},
                              FilePathsOf(*arguments.path))
          .get();
  operations->ClearProgress();
  if (outcome.end != RunOutcome::End::Done) return Finish(outcome, arguments);
  WriteOut(AsPrintedText(operations->DecryptedText()));
  return kExitDone;
}

}  // namespace yanzhou::cli
