#pragma once

#include <memory>
#include <string>

#include "decryption/decryption_thread.h"
#include "encryption/encryption_thread.h"
#include "support/recording_operations.h"
#include "support/temp_folder.h"

namespace yanzhou::testing {

// A workspace in a temporary folder with the locks of one program, ready for runs.
class Workbench {
 public:
  Workbench();

  const TempFolder& Folder() const { return folder_; }
  std::string StrCrypte() const;
  std::shared_ptr<const TCreateFileDirFlagObj> Workspace() const { return workspace_; }

  struct Encryption {
    RunOutcome outcome;
    std::shared_ptr<RecordingOperations> operations;
  };
  // Runs an encryption of `text` on a worker thread and waits for its end.
  Encryption Encrypt(const std::u16string& text);
  TMyThread::Shared EncryptionShared(std::shared_ptr<RecordingOperations> operations);

  struct Decryption {
    RunOutcome outcome;
    std::shared_ptr<RecordingOperations> operations;
  };
  Decryption Decrypt(const std::string& folder);
  TMyThreadDecode::Shared DecryptionShared(std::shared_ptr<RecordingOperations> operations);

 private:
  TempFolder folder_;
  std::shared_ptr<const TCreateFileDirFlagObj> workspace_;
  std::shared_ptr<EncryptionLocks> encryptionLocks_ = std::make_shared<EncryptionLocks>();
  std::shared_ptr<DecryptionLocks> decryptionLocks_ = std::make_shared<DecryptionLocks>();
};

}  // namespace yanzhou::testing
