#pragma once

#include <future>
#include <memory>
#include <string_view>

#include "decryption/decryption_locks.h"
#include "resultfolder/result_folder.h"
#include "seal/secret_bytes.h"
#include "workeroperations/run_outcome.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou {

inline constexpr std::u16string_view kLengthPattern = u"解密端总共有：%d字符";
inline constexpr std::u16string_view kDecryptedText = u"解密成功！";
inline constexpr std::u16string_view kNoSelectRecordText =
    u"Select.dat中没有完整的记录，无法解密该文件夹";
inline constexpr std::u16string_view kBadSelectorPattern =
    u"Select.dat中的码表编号%d无效，无法解密该文件夹";

// A sealed folder's one refusal: a wrong passphrase and a changed or cut file alike.
inline constexpr std::u16string_view kSealRefusedText = u"口令错误或文件已被改动，无法解密";
inline constexpr std::u16string_view kNewerSealPattern =
    u"Sealed.dat的格式版本为%d，本程序只能打开版本1，请用更新的版本解密";
inline constexpr std::u16string_view kMixedFolderText =
    u"该文件夹中既有Sealed.dat又有未加口令的结果文件，它已被改动，无法解密";
inline constexpr std::u16string_view kKeyNotDerivedText = u"口令的密钥无法生成，解密失败：";

// A sealed result folder and the passphrase to open it with.
struct SealedFolder {
  std::string folder;
  std::shared_ptr<const seal::SecretBytes> passphrase;
};

// The decryption worker: from the three files of a result folder back to the text.
class TMyThreadDecode {
 public:
  struct Shared {
    std::shared_ptr<WorkerOperations> operations;
    std::shared_ptr<DecryptionLocks> locks;
  };

  // Starts a run on a thread of its own, which frees itself when the run ends. When no thread
  // can be started, NotStartedReason of the future says why.
  static std::shared_future<RunOutcome> Create(Shared shared, ResultFilePaths paths) noexcept;

  // The run itself, on the calling thread.
  static RunOutcome Execute(const Shared& shared, const ResultFilePaths& paths);

  // The same for a sealed folder: the tag is checked before any of its bytes is used, then
  // the three files it holds are decrypted as a plain folder's are.
  static std::shared_future<RunOutcome> CreateSealed(Shared shared, SealedFolder sealed) noexcept;
  static RunOutcome ExecuteSealed(const Shared& shared, const SealedFolder& sealed);
};

}  // namespace yanzhou
