#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "seal/secret_bytes.h"

// The passphrase box's rules, which both front ends draw: what it says, what it takes, and
// what it refuses before a passphrase leaves it.
namespace yanzhou::forms {

// The same limit as the command line's, so that a folder sealed by one opens in the other.
inline constexpr std::size_t kMostPassphraseBytes = 1024;

enum class PassphraseBoxKind {
  Seal,  // a new seal: the passphrase twice
  Open,  // a sealed folder: the passphrase once
};

struct PassphraseBoxTexts {
  std::u16string_view caption;
  std::u16string_view passphraseLabel;
  std::u16string_view againLabel;  // empty: the box has one field
};

PassphraseBoxTexts PassphraseBoxTextsOf(PassphraseBoxKind kind);

enum class PassphraseField { Passphrase, Again };

// Why what was typed is not taken, said in the box itself; the keyboard goes to `field`,
// which is emptied, and the other field keeps what was typed in it.
struct PassphraseRefusal {
  std::u16string_view text;
  PassphraseField field;
};

// Either a passphrase, as UTF-8 in secure memory, or why not.
struct PassphraseTaking {
  std::optional<seal::SecretBytes> passphrase;
  std::optional<PassphraseRefusal> refusal;
};

// 确定 in the passphrase box. `again` is not looked at for a box with one field.
PassphraseTaking TakePassphrase(PassphraseBoxKind kind, std::u16string_view passphrase,
                                std::u16string_view again);

// A text read out of a passphrase field: wiped before its memory is given back.
class WipedText {
 public:
  WipedText() = default;
  explicit WipedText(std::u16string text) : text_(std::move(text)) {}
  WipedText(const WipedText&) = delete;
  WipedText& operator=(const WipedText&) = delete;
  ~WipedText();

  std::u16string& Text() { return text_; }
  std::u16string_view View() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace yanzhou::forms
