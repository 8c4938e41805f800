#include "encryption/encryption_thread.h"

#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>

#include "cipher/chinese_text.h"
#include "cipher/my_secret.h"
#include "encryption/record_building.h"
#include "encryption/text_scan.h"
#include "platform/claimed_folder.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "seal/sealed_file.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou {
namespace {

using platform::DecimalText;
using platform::PathToText;

RunOutcome Refuse(WorkerOperations& operations, const std::u16string& text) {
  operations.Message(text);
  operations.SetSourceReadOnly(false);
  return RunOutcome::Refused(platform::Utf16ToUtf8(text));
}

std::u16string UncarriableText(const UncarriableUnit& bad) {
  char code[12];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad.character));
  const std::string_view codeText = code;
  return u"待加密字符串第" + DecimalText(bad.line) + u"行第" + DecimalText(bad.column) +
         u"列的字符" + std::u16string(codeText.begin(), codeText.end()) +
         u"无法原样保存到加密文件中，加密失败";
}

// The program's window closed before the result folder was started: none is.
struct ProgramClosed {};

ResultWritingGate::Pass TakePass(ResultWritingGate& gate) {
  std::optional<ResultWritingGate::Pass> pass = gate.Enter();
  if (!pass) throw ProgramClosed();
  return std::move(*pass);
}

struct ResultContent {
  std::vector<TDataRecord> records;
  const ArrInteger& codeNumbers;
  TSelectRecord select;
};

// Names the result folder and claims it, under EncryptDataLock which the caller holds. The
// pass, when there is a gate, is held until the folder is whole.
platform::ClaimedFolder StartResultFolder(const TMyThread::Shared& shared,
                                          std::optional<ResultWritingGate::Pass>& pass) {
  const std::string strCrypte = platform::JoinPath(shared.workspace->TempDir, kStrCrypteName);
  std::error_code error;
  if (!platform::EnsureFolder(strCrypte, error)) {
    throw platform::IoError("cannot create the folder", strCrypte, error.message());
  }
  shared.operations->SetStatus(std::u16string(kStatusFolderText) + PathToText(strCrypte));
  // From here on only files are written, with no request to the main thread, so the window's
  // closing may wait for the pass to be given back.
  if (shared.gate) {
    pass.emplace(TakePass(*shared.gate));
  }
  return ClaimResultFolder(strCrypte);
}

// Names the result folder and writes its three files, all under EncryptDataLock. Data.dat
// stays open while Encode.dat and Select.dat are written, each under its own lock.
std::string WriteResultFolder(const TMyThread::Shared& shared, const ResultContent& content) {
  EncryptionLocks& locks = *shared.locks;
  const std::lock_guard dataLock(locks.EncryptDataLock);
  std::optional<ResultWritingGate::Pass> pass;
  const platform::ClaimedFolder folder = StartResultFolder(shared, pass);

  platform::RecordFileWriter data(folder, kDataFileName);
  data.Write(DataFileBytes(content.records));
  {
    const std::lock_guard encodeLock(locks.EncryptEncodeLock);
    WriteEncodeFile(folder, content.codeNumbers);
  }
  {
    const std::lock_guard selectLock(locks.EncryptSelectLock);
    WriteWholeFile(folder, kSelectFileName, SelectFileBytes(content.select));
  }
  data.Close();
  return folder.Path();
}

// The three files' bytes sealed into one, made before any folder is claimed: the key's
// derivation takes a while, and no half-made folder waits on it.
std::vector<std::uint8_t> SealContent(const SealRequest& request, const ResultContent& content) {
  const ResultFileBytes files{DataFileBytes(content.records), EncodeFileBytes(content.codeNumbers),
                              SelectFileBytes(content.select)};
  return seal::SealResultFiles(files, request.passphrase, request.cost);
}

// A sealed folder: the one file Sealed.dat, under EncryptDataLock like the plain files.
std::string WriteSealedFolder(const TMyThread::Shared& shared,
                              std::span<const std::uint8_t> sealed) {
  const std::lock_guard dataLock(shared.locks->EncryptDataLock);
  std::optional<ResultWritingGate::Pass> pass;
  const platform::ClaimedFolder folder = StartResultFolder(shared, pass);
  WriteWholeFile(folder, seal::kSealedFileName, sealed);
  return folder.Path();
}

// Whoever else can change the workspace can swap a result folder for another or read it: the
// user is told before anything is written, and the run goes on.
void WarnOfOthers(const TMyThread::Shared& shared) {
  const std::string& root = shared.workspace->TempDir;
  for (const std::string& folder : {root, platform::JoinPath(root, kStrCrypteName)}) {
    switch (platform::WhoElseCanChange(folder)) {
      case platform::OthersCanChange::OwnedByAnother:
        shared.operations->Message(u"警告：加密结果文件夹" + PathToText(folder) +
                                   u"属于其他用户，他人可以替换或读取加密结果");
        return;
      case platform::OthersCanChange::WritableByOthers:
        shared.operations->Message(u"警告：任何用户都可以改写加密结果文件夹" + PathToText(folder) +
                                   u"，他人可以替换或读取加密结果");
        return;
      case platform::OthersCanChange::No:
        break;
    }
  }
}

}  // namespace

std::shared_future<RunOutcome> TMyThread::Create(Shared shared) noexcept {
  try {
    return StartDetachedWorker([shared = std::move(shared)] {
      try {
        return Execute(shared);
      } catch (const std::bad_alloc&) {
        // What the run held is freed by now, which leaves memory for the box.
        return Refuse(*shared.operations, std::u16string(kOutOfMemoryText) + u"，加密失败");
      }
    });
  } catch (...) {
    return {};  // not even the memory to start: NotStartedReason says so
  }
}

RunOutcome TMyThread::Execute(const Shared& shared) {
  WorkerOperations& operations = *shared.operations;
  const std::u16string text = operations.ReadSourceText();
  const int length = HaveChineseLengthFirst(text);
  if (length > kMaxSourceLength) return Refuse(operations, std::u16string(kTooLongText));
  const std::vector<std::u16string> lines = operations.ReadSourceLines();

  // Refuse, before anything is taken or made, a text that would not come back whole.
  std::optional<platform::AnsiCodec> codec = platform::OpenSystemAnsiCodec();
  if (!codec) {
    return Refuse(operations, u"系统代码页" + DecimalText(platform::SystemAnsiCodePage()) +
                                  u"不受支持，加密失败");
  }
  if (const auto bad = FindFirstUncarriable(lines, *codec)) {
    return Refuse(operations, UncarriableText(*bad));
  }
  if (!shared.workspace) return Refuse(operations, u"加密临时文件夹创建失败");

  std::unique_lock runLock(shared.locks->EncryptRunLock);
  const TMySecret secret = TMySecret::Create(length);
  const ArrInteger codeNumbers = secret.DynamicCode(operations);

  TFindResultObj found = TFindResultObj::Created(length);
  operations.SetProgressMaximum(length);
  operations.SetProgressPosition(0);
  ScanText(lines, CodeLookup(secret.Code, static_cast<std::size_t>(length)), found, operations);
  operations.Message(std::u16string(kScanDoneText) + DecimalText(length) +
                     std::u16string(kScanDoneTailText));
  operations.SetSourceReadOnly(false);
  operations.SetProgressPosition(0);

  found.EncodeSelect = secret.EncodeSelect;
  const ResultContent content{BuildDataRecords(found, codeNumbers, *codec), codeNumbers,
                              TSelectRecord{found.EncodeSelect, found.longValue}};
  std::vector<std::uint8_t> sealed;
  if (shared.seal) {
    try {
      sealed = SealContent(*shared.seal, content);
    } catch (const std::runtime_error& error) {
      return Refuse(operations, std::u16string(kNotSealedText) + PathToText(error.what()));
    }
  }
  WarnOfOthers(shared);
  std::string resultFolder;
  try {
    resultFolder =
        shared.seal ? WriteSealedFolder(shared, sealed) : WriteResultFolder(shared, content);
  } catch (const ProgramClosed&) {
    return RunOutcome::Failed("the program was closed before the result folder was started");
  } catch (const platform::IoError& error) {
    // The user was told of a success a moment ago; silence now would leave them looking for
    // a folder that is not there.
    operations.Message(std::u16string(kNotSavedText) + u"\n" + PathToText(error.Path()) + u"：" +
                       PathToText(error.Reason()));
    return RunOutcome::Failed(error.what());
  }
  runLock.unlock();

  operations.Message(std::u16string(kFinishedText) + PathToText(resultFolder) +
                     std::u16string(kFinishedTailText));
  operations.SetProgressMaximum(0);
  return RunOutcome::Done(resultFolder);
}

}  // namespace yanzhou
