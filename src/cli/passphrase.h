#pragma once

#include <optional>
#include <string>

#include "seal/secret_bytes.h"

namespace yanzhou::cli {

// The longest passphrase taken, in UTF-8 bytes.
inline constexpr std::size_t kMostPassphraseBytes = 1024;

// A passphrase, or why there is none in `refusal` (UTF-8, for standard error; it never
// holds any of the passphrase).
struct PassphraseReading {
  std::optional<seal::SecretBytes> passphrase;
  std::string refusal;
};

// The first line of a UTF-8 file, without its line break (LF or CR LF).
PassphraseReading ReadPassphraseFile(const std::string& path);

// Whether standard input is a terminal that can be asked.
bool InputIsTerminal();

// Asks on the terminal with echo off.
PassphraseReading AskPassphrase();

// Checks a line as a passphrase: UTF-8, not empty, not too long. Takes it into secure memory.
PassphraseReading PassphraseFromLine(std::string_view line);

}  // namespace yanzhou::cli
