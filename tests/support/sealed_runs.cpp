/*
 * Adds a passphrase to the runs a Workbench offers. Both functions take the shared state from the
 * bench, so sealed and plain runs use the same locks, and both wait in get() for the outcome.
 */
#include "support/sealed_runs.h"

#include <memory>

namespace yanzhou::testing {

seal::SecretBytes SecretOf(std::string_view passphrase) {
  return seal::SecretBytes::CopyOf(
      {reinterpret_cast<const std::uint8_t*>(passphrase.data()), passphrase.size()});
}

Workbench::Encryption EncryptSealed(Workbench& bench, const std::u16string& text,
                                    std::string_view passphrase, const seal::Argon2Cost& cost) {
  auto operations = std::make_shared<RecordingOperations>(text);
  TMyThread::Shared shared = bench.EncryptionShared(operations);
  // Set before Create, which takes the whole struct by move; the rest is as for a plain run.
  shared.seal = std::make_shared<const SealRequest>(SealRequest{SecretOf(passphrase), cost});
  return {TMyThread::Create(std::move(shared)).get(), operations};
}

Workbench::Decryption DecryptSealed(Workbench& bench, const std::string& folder,
                                    std::string_view passphrase) {
  auto operations = std::make_shared<RecordingOperations>();
  // The secret travels beside the folder in the request, not in the shared state as it does for
  // encryption.
  auto secret = std::make_shared<const seal::SecretBytes>(SecretOf(passphrase));
  const RunOutcome outcome =
      TMyThreadDecode::CreateSealed(bench.DecryptionShared(operations), {folder, secret}).get();
  return {outcome, operations};
}

}  // namespace yanzhou::testing
