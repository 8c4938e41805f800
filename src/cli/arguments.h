#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yanzhou::cli {

struct Arguments {
  enum class Command { Help, Version, Encrypt, Decrypt };

  Command command = Command::Help;
  bool quiet = false;
  std::optional<int> codePage;
  std::optional<std::string> passphraseFile;  // seal the result, or open a sealed folder
  std::optional<std::string> path;  // encrypt: FILE (standard input without it); decrypt: FOLDER
};

// What was given, or a usage error in `error`.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string& error);

extern const char* const kUsage;

}  // namespace yanzhou::cli
