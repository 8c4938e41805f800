#pragma once

#include <future>
#include <memory>
#include <string_view>

#include "decryption/decryption_locks.h"
#include "resultfolder/result_folder.h"
#include "workeroperations/run_outcome.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou {

inline constexpr std::u16string_view kLengthPattern = u"解密端总共有：%d字符";
inline constexpr std::u16string_view kDecryptedText = u"解密成功！";
inline constexpr std::u16string_view kNoSelectRecordText =
    u"Select.dat中没有完整的记录，无法解密该文件夹";
inline constexpr std::u16string_view kBadSelectorPattern =
    u"Select.dat中的码表编号%d无效，无法解密该文件夹";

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
};

}  // namespace yanzhou
