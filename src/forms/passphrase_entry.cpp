/*
 * Judges what was typed into a passphrase box and turns an accepted text into UTF-8 in a
 * seal::SecretBytes. The text is walked twice: first to check its surrogates and count the bytes,
 * then to write them into a buffer of exactly that size. The second walk checks nothing itself, so
 * it may only follow a successful first one.
 */
#include "forms/passphrase_entry.h"

#include <cstdint>

#include "forms/form_texts.h"
#include "platform/text.h"

namespace yanzhou::forms {
namespace {

// The UTF-8 length of a text, or nothing when it holds a lone surrogate, which no UTF-8
// passphrase could match.
std::optional<std::size_t> Utf8Length(std::u16string_view text) {
  std::size_t length = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char16_t unit = text[index];
    if (platform::IsHighSurrogate(unit)) {
      // A high surrogate must have its low half right behind it; the end of the text counts as a
      // missing half.
      if (index + 1 == text.size() || !platform::IsLowSurrogate(text[index + 1])) {
        return std::nullopt;
      }
      // Steps over the low half, which would otherwise be met as a lone one. The pair is a single
      // character of four bytes.
      ++index;
      length += 4;
    } else if (platform::IsLowSurrogate(unit)) {
      return std::nullopt;
    } else {
      // For example "a" takes 1 byte, "é" (0xE9) 2 and "确" (0x786E) 3.
      length += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
  }
  return length;
}

// Written straight into secure memory, so that no other copy of the bytes is made.
seal::SecretBytes Utf8Secret(std::u16string_view text, std::size_t length) {
  // `length` must be what Utf8Length gave for this same text, since writing through `out` has no
  // bounds check.
  seal::SecretBytes secret(length);
  std::uint8_t* out = secret.data();
  for (std::size_t index = 0; index < text.size(); ++index) {
    char32_t code = text[index];
    if (platform::IsHighSurrogate(text[index])) {
      // Joins the halves, ten bits from each: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. Reading the next unit relies on Utf8Length having found the pair whole.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++index] - 0xDC00);
    }
    if (code < 0x80) {
      *out++ = static_cast<std::uint8_t>(code);
    } else if (code < 0x800) {
      *out++ = static_cast<std::uint8_t>(0xC0 | (code >> 6));
      *out++ = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *out++ = static_cast<std::uint8_t>(0xE0 | (code >> 12));
      *out++ = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    } else {
      *out++ = static_cast<std::uint8_t>(0xF0 | (code >> 18));
      *out++ = static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    }
  }
  return secret;
}

// The refusal holds only a view of `text`, so the message must outlive it.
PassphraseTaking Refused(std::u16string_view text, PassphraseField field) {
  return {std::nullopt, PassphraseRefusal{text, field}};
}

}  // namespace

PassphraseBoxTexts PassphraseBoxTextsOf(PassphraseBoxKind kind) {
  if (kind == PassphraseBoxKind::Seal) {
    return {kSealBoxCaption, kPassphraseLabel, kPassphraseAgainLabel};
  }
  return {kOpenSealBoxCaption, kPassphraseLabel, {}};
}

// The first field is judged first, so that its message is never hidden behind the second's.
PassphraseTaking TakePassphrase(PassphraseBoxKind kind, std::u16string_view passphrase,
                                std::u16string_view again) {
  if (passphrase.empty()) return Refused(kEmptyPassphraseText, PassphraseField::Passphrase);
  const std::optional<std::size_t> length = Utf8Length(passphrase);
  if (!length) return Refused(kUnusablePassphraseText, PassphraseField::Passphrase);
  // The limit counts UTF-8 bytes, not characters: 341 characters of 3 bytes make 1023 and pass,
  // 342 make 1026 and do not.
  if (*length > kMostPassphraseBytes) {
    return Refused(kLongPassphraseText, PassphraseField::Passphrase);
  }
  // Compared unit by unit, so an accented letter typed as one unit differs from the same letter
  // typed with a combining accent.
  if (kind == PassphraseBoxKind::Seal && again != passphrase) {
    return Refused(kPassphrasesDifferText, PassphraseField::Again);
  }
  return {Utf8Secret(passphrase, *length), std::nullopt};
}

WipedText::~WipedText() {
  // Runs before the member's own destructor frees the buffer. The size is in UTF-16 units, hence
  // the factor to get bytes.
  seal::WipeBytes(text_.data(), text_.size() * sizeof(char16_t));
}

}  // namespace yanzhou::forms
