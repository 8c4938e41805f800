#pragma once

#include <string>
#include <string_view>

#include "seal/seal_crypto.h"
#include "support/runs.h"

namespace yanzhou::testing {

// The least Argon2id takes: a seal that costs nothing, for tests that open a folder many times.
inline constexpr seal::Argon2Cost kCheapSealCost{8, 1, 1};

seal::SecretBytes SecretOf(std::string_view passphrase);

// An encryption run that seals its result, on a worker thread.
Workbench::Encryption EncryptSealed(Workbench& bench, const std::u16string& text,
                                    std::string_view passphrase,
                                    const seal::Argon2Cost& cost = kCheapSealCost);

// A decryption run of a sealed folder, on a worker thread.
Workbench::Decryption DecryptSealed(Workbench& bench, const std::string& folder,
                                    std::string_view passphrase);

}  // namespace yanzhou::testing
