#pragma once

#include <future>
#include <memory>
#include <string_view>

#include "encryption/encryption_locks.h"
#include "encryption/result_writing_gate.h"
#include "resultfolder/result_folder.h"
#include "seal/seal_crypto.h"
#include "seal/secret_bytes.h"
#include "workeroperations/run_outcome.h"
#include "workeroperations/worker_operations.h"
#include "workspace/workspace.h"

namespace yanzhou {

inline constexpr int kMaxSourceLength = 100000;
static_assert(kMaxSourceLength == kMostDataRecords, "a record for each code unit");

inline constexpr std::u16string_view kTooLongText = u"待加密字符串最大长度超过100000，加密失败";
inline constexpr std::u16string_view kScanDoneText = u"加密成功，总共处理了";
inline constexpr std::u16string_view kScanDoneTailText =
    u"个字符,工具单次能处理的最大字符个数为100000";
inline constexpr std::u16string_view kStatusFolderText = u"加密结果存放目录为:";
inline constexpr std::u16string_view kFinishedText = u"加密完成，可以打开";
inline constexpr std::u16string_view kFinishedTailText = u"解密！";
// A result that could not be written: where, and the system's reason, follow on the next line.
inline constexpr std::u16string_view kNotSavedText = u"加密结果保存失败";
// The passphrase's key could not be derived; libgcrypt's reason follows.
inline constexpr std::u16string_view kNotSealedText = u"口令保护无法完成，加密失败：";

// A run that seals its result with a passphrase instead of writing the three files.
struct SealRequest {
  seal::SecretBytes passphrase;
  seal::Argon2Cost cost;
};

// The encryption worker: from the source text to a new numbered result folder.
class TMyThread {
 public:
  struct Shared {
    std::shared_ptr<WorkerOperations> operations;
    std::shared_ptr<EncryptionLocks> locks;
    std::shared_ptr<const TCreateFileDirFlagObj> workspace;
    // The desktop program's: closed when its window closes. None: folders may always start.
    std::shared_ptr<ResultWritingGate> gate = nullptr;
    // None: the plain folder of three files.
    std::shared_ptr<const SealRequest> seal = nullptr;
  };

  // Starts a run on a thread of its own, which frees itself when the run ends. Everything in
  // `shared` stays alive until then. When no thread can be started, NotStartedReason of the
  // future says why.
  static std::shared_future<RunOutcome> Create(Shared shared) noexcept;

  // The run itself, on the calling thread.
  static RunOutcome Execute(const Shared& shared);
};

}  // namespace yanzhou
