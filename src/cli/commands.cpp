#include "cli/commands.h"

#include <memory>

#include "cli/console_operations.h"
#include "cli/console_output.h"
#include "cli/passphrase.h"
#include "decryption/decryption_thread.h"
#include "encryption/encryption_thread.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "seal/sealed_file.h"
#include "seal/sealed_folder.h"
#include "workeroperations/detached_worker.h"
#include "workspace/workspace.h"

namespace yanzhou::cli {
namespace {

constexpr std::u16string_view kEmptyText = u"请输入待加密字符串";
constexpr std::u16string_view kNoWorkspaceText = u"加密临时文件夹创建失败";
constexpr std::string_view kNeedsPassphraseText =
    "该文件夹已加口令保护，需要口令才能解密：请用--passphrase-file给出口令文件";

int Fail(const std::string& reason) {
  WriteError("yanzhou-cli: " + reason + "\n");
  return kExitFailed;
}

int Fail(std::u16string_view reason) {
  return Fail(platform::Utf16ToUtf8(reason));
}

// No UTF-8 text of more than this many bytes fits into the longest text an encryption takes:
// a UTF-16 code unit takes at most 3 bytes, a byte-order mark 3 more.
constexpr std::size_t kMostInputBytes = 3 * static_cast<std::size_t>(kMaxSourceLength) + 3;

std::optional<std::string> ReadInput(const Arguments& arguments, std::string& error) {
  InputBytes input = arguments.path ? ReadInputFile(*arguments.path, kMostInputBytes)
                                    : ReadStandardInput(kMostInputBytes);
  if (input.failure) {
    error = "cannot read " + (arguments.path ? *arguments.path : std::string("standard input")) +
            ": " + *input.failure;
    return std::nullopt;
  }
  return std::move(input.bytes);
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

RunOutcome Await(const std::shared_future<RunOutcome>& run) {
  if (const std::optional<std::string> reason = NotStartedReason(run)) {
    return RunOutcome::NotStarted("cannot start a thread for the run: " + *reason);
  }
  return run.get();
}

// The run's own message told the user already, unless --quiet kept it back; a failure is
// silent in the worker and always told here.
int Finish(const RunOutcome& outcome, const Arguments& arguments) {
  if (outcome.end != RunOutcome::End::Refused || arguments.quiet) return Fail(outcome.reason);
  return kExitFailed;
}

// The passphrase to seal with, when one was asked for; nothing and a refusal told when it
// cannot be had.
std::optional<std::shared_ptr<const SealRequest>> SealRequestOf(const Arguments& arguments) {
  if (!arguments.passphraseFile) return std::shared_ptr<const SealRequest>();
  PassphraseReading reading = ReadPassphraseFile(*arguments.passphraseFile);
  if (!reading.passphrase) {
    Fail(reading.refusal);
    return std::nullopt;
  }
  return std::make_shared<const SealRequest>(
      SealRequest{std::move(*reading.passphrase), seal::kSealCost});
}

// The passphrase of a sealed folder: from the file, else asked on a terminal.
PassphraseReading PassphraseToOpen(const Arguments& arguments) {
  if (arguments.passphraseFile) return ReadPassphraseFile(*arguments.passphraseFile);
  if (InputIsTerminal()) return AskPassphrase();
  return {std::nullopt, std::string(kNeedsPassphraseText)};
}

RunOutcome AwaitDecryption(const Arguments& arguments,
                           const std::shared_ptr<ConsoleOperations>& operations,
                           std::string& refusal) {
  const TMyThreadDecode::Shared shared{operations, std::make_shared<DecryptionLocks>()};
  if (!seal::IsSealedFolder(*arguments.path)) {
    return Await(TMyThreadDecode::Create(shared, FilePathsOf(*arguments.path)));
  }
  PassphraseReading reading = PassphraseToOpen(arguments);
  if (!reading.passphrase) {
    refusal = reading.refusal;
    return RunOutcome::Refused(refusal);
  }
  auto passphrase = std::make_shared<const seal::SecretBytes>(std::move(*reading.passphrase));
  return Await(TMyThreadDecode::CreateSealed(shared, {*arguments.path, std::move(passphrase)}));
}

}  // namespace

int RunEncrypt(const Arguments& arguments) {
  std::string error;
  const std::optional<std::string> bytes = ReadInput(arguments, error);
  if (!bytes) return Fail(error);
  // Input longer than an encryption takes is refused as too long before anything else is
  // looked at, whatever it holds (U+0000 too): reading stopped where that became certain.
  if (bytes->size() > kMostInputBytes) return Fail(kTooLongText);
  const std::optional<std::u16string> text = platform::Utf8ToUtf16(*bytes);
  if (!text) return Fail("the input is not valid UTF-8 text");
  const std::u16string source = AsSourceText(*text);
  if (source.size() > static_cast<std::size_t>(kMaxSourceLength)) return Fail(kTooLongText);
  if (source.empty()) return Fail(kEmptyText);
  const std::optional<std::shared_ptr<const SealRequest>> seal = SealRequestOf(arguments);
  if (!seal) return kExitFailed;

  std::string currentDirectory;
  try {
    currentDirectory = platform::CurrentDirectory();
  } catch (const platform::IoError& failure) {
    return Fail(failure.what());
  }
  const TempDirOutcome workspace = CreateTempDir(currentDirectory);
  if (!arguments.quiet) WriteError(platform::Utf16ToUtf8(workspace.status) + "\n");
  if (!workspace.workspace) {
    Fail(kNoWorkspaceText);
    return Fail("cannot create the folder " + workspace.failure->path + ": " +
                workspace.failure->reason);
  }

  auto operations = std::make_shared<ConsoleOperations>(source, arguments.quiet);
  const RunOutcome outcome = Await(TMyThread::Create(
      {operations, std::make_shared<EncryptionLocks>(), workspace.workspace, nullptr, *seal}));
  operations->ClearProgress();
  if (outcome.end != RunOutcome::End::Done) return Finish(outcome, arguments);
  if (const auto failure = WriteOut(outcome.resultFolder + "\n")) {
    return Fail("结果文件夹" + outcome.resultFolder + "已写好，但它的路径无法写到标准输出：" +
                *failure);
  }
  return kExitDone;
}

int RunDecrypt(const Arguments& arguments) {
  auto operations = std::make_shared<ConsoleOperations>(std::u16string(), arguments.quiet);
  std::string refusal;
  const RunOutcome outcome = AwaitDecryption(arguments, operations, refusal);
  // No run was started: the refusal is the command's own and is always told.
  if (!refusal.empty()) return Fail(refusal);
  operations->ClearProgress();
  if (outcome.end != RunOutcome::End::Done) return Finish(outcome, arguments);
  if (const auto failure = WriteOut(AsPrintedText(operations->DecryptedText()))) {
    return Fail("解密出的文本无法写到标准输出：" + *failure);
  }
  return kExitDone;
}

}  // namespace yanzhou::cli
