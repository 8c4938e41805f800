/*
 * Turns the command words into an Arguments value, or into no value and a message in `error`. The
 * first word picks the command; the rest are read from left to right in one loop, where an option
 * that takes a value also uses up the word after it, and a word that is no option becomes the one
 * path. The first mistake ends the reading, so a single message is reported.
 */
#include "cli/arguments.h"

#include <charconv>

namespace yanzhou::cli {

const char* const kUsage =
    "砚舟加解密工具 yanzhou-cli\n"
    "\n"
    "usage:\n"
    "  yanzhou-cli encrypt [--quiet] [--code-page N] [--passphrase-file F] [FILE]\n"
    "  yanzhou-cli decrypt [--quiet] [--code-page N] [--passphrase-file F] FOLDER\n"
    "  yanzhou-cli --version\n"
    "\n"
    "encrypt  encrypts the UTF-8 text of FILE (standard input without it) into a new result\n"
    "         folder below ./CrypteResult/StrCrypte and prints that folder's path\n"
    "decrypt  prints the text of a result folder as UTF-8\n"
    "--version  prints the program's name and version\n"
    "\n"
    "  --quiet        only errors on standard error\n"
    "  --code-page N  the Windows ANSI code page for raw characters (default: the system's;\n"
    "                on Linux the one that Windows gives the locale)\n"
    "  --passphrase-file F\n"
    "                the passphrase is the first line of the UTF-8 file F. encrypt seals\n"
    "                the result folder with it (one file, Sealed.dat, that only the\n"
    "                passphrase opens); decrypt opens a sealed folder with it and ignores\n"
    "                it for a plain one. A sealed folder without it is refused, unless\n"
    "                standard input is a terminal: then the passphrase is asked for.\n"
    "                A passphrase is never taken on the command line.\n"
    "\n"
    "exit status: 0 done, 1 refused or failed, 2 usage error\n";

namespace {

std::optional<int> ParseCodePage(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not belong to the number, so `end` has to
  // reach the end of the text: "936x" yields 936 but is refused. An empty text and a number too
  // big for int come back as errors, and "0" and "-1" fail the last test.
  if (error != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string& error) {
  Arguments arguments;
  if (words.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  // `command` is still Help by default. Words after it are not looked at, nor are those after
  // --version.
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") return arguments;
  if (words[0] == "--version") {
    arguments.command = Arguments::Command::Version;
    return arguments;
  }
  if (words[0] == "encrypt") {
    arguments.command = Arguments::Command::Encrypt;
  } else if (words[0] == "decrypt") {
    arguments.command = Arguments::Command::Decrypt;
  } else {
    error = "unknown command '" + words[0] + "'";
    return std::nullopt;
  }

  bool optionsEnded = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && word == "--") {
      // From here on the option branches are skipped, so `-- --quiet` names a file called
      // "--quiet", and a second "--" is a path too.
      optionsEnded = true;
    } else if (!optionsEnded && word == "--quiet") {
      arguments.quiet = true;
    } else if (!optionsEnded && word == "--code-page") {
      if (i + 1 == words.size()) {
        error = "--code-page needs a number";
        return std::nullopt;
      }
      // The next word is used up whatever it looks like: `--code-page --quiet` fails as a number
      // and does not set quiet. A repeated option replaces the earlier value.
      arguments.codePage = ParseCodePage(words[++i]);
      if (!arguments.codePage) {
        error = "'" + words[i] + "' is not a code page number";
        return std::nullopt;
      }
    } else if (!optionsEnded && word == "--passphrase-file") {
      if (i + 1 == words.size() || words[i + 1].empty()) {
        error = "--passphrase-file needs a file";
        return std::nullopt;
      }
      arguments.passphraseFile = words[++i];
    } else if (!optionsEnded && (word == "--passphrase" || word.starts_with("--passphrase="))) {
      // Every user of the machine can read a command line; the word itself is not repeated.
      error = "a passphrase is not taken on the command line: use --passphrase-file";
      return std::nullopt;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
      // Reached only by words of two characters or more: a lone "-" is no option and goes on to
      // become the path.
      error = "unknown option '" + word + "'";
      return std::nullopt;
    } else if (arguments.path) {
      // Tested before the empty word is, so a second path is one too many even when it is empty.
      error = "too many arguments";
      return std::nullopt;
    } else if (word.empty()) {
      // An empty name would be joined into "/Select.dat", a file at the root.
      error = arguments.command == Arguments::Command::Decrypt ? "the FOLDER is empty"
                                                               : "the FILE is empty";
      return std::nullopt;
    } else {
      arguments.path = word;
    }
  }
  // This can be told only after the loop, since options may stand before or after the folder.
  if (arguments.command == Arguments::Command::Decrypt && !arguments.path) {
    error = "decrypt needs a FOLDER";
    return std::nullopt;
  }
  return arguments;
}

}  // namespace yanzhou::cli
