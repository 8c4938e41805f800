/*
 * Runs whole encryptions and decryptions in one temporary workspace. Each run gets its own
 * RecordingOperations, while runs of the same Workbench share its lock objects. Encrypt and
 * Decrypt block in get() until the outcome is there, so the operations they return can be examined
 * at once.
 */
#include "support/runs.h"

#include <stdexcept>

#include "platform/paths.h"
#include "resultfolder/result_folder.h"

namespace yanzhou::testing {

// folder_ must stay declared before workspace_: its path is used here.
Workbench::Workbench() : workspace_(CreateTempDir(folder_.Path()).workspace) {
  if (!workspace_) throw std::runtime_error("cannot make a workspace in " + folder_.Path());
}

std::string Workbench::StrCrypte() const {
  return platform::JoinPath(workspace_->TempDir, kStrCrypteName);
}

// Building this apart from Encrypt lets a caller add to it or start the run without waiting.
TMyThread::Shared Workbench::EncryptionShared(std::shared_ptr<RecordingOperations> operations) {
  return {std::move(operations), encryptionLocks_, workspace_};
}

Workbench::Encryption Workbench::Encrypt(const std::u16string& text) {
  auto operations = std::make_shared<RecordingOperations>(text);
  const RunOutcome outcome = TMyThread::Create(EncryptionShared(operations)).get();
  return {outcome, operations};
}

TMyThreadDecode::Shared Workbench::DecryptionShared(
    std::shared_ptr<RecordingOperations> operations) {
  return {std::move(operations), decryptionLocks_};
}

Workbench::Decryption Workbench::Decrypt(const std::string& folder) {
  auto operations = std::make_shared<RecordingOperations>();
  const RunOutcome outcome =
      TMyThreadDecode::Create(DecryptionShared(operations), FilePathsOf(folder)).get();
  return {outcome, operations};
}

}  // namespace yanzhou::testing
