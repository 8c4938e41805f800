/*
 * Checks the Argon2id and ChaCha20-Poly1305 functions against published test vectors, then checks
 * that altered or shortened input does not open. The vectors are written in hex and turned into
 * bytes by FromHex. AeadVector holds one complete sealing, which the tests use as it is or change
 * in one place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seal/seal_crypto.h"

namespace yanzhou {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  // Separators may stand between pairs of digits but not inside one; a single digit left at the
  // end is dropped.
  for (std::size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ' || hex[i] == ':' || hex[i] == '\n') {
      ++i;
      continue;
    }
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return bytes;
}

Bytes Filled(std::size_t size, std::uint8_t value) {
  // Parentheses give `size` copies of the value; braces would mean a list of two elements.
  return Bytes(size, value);
}

Bytes CopyOut(const seal::SecretBytes& secret) {
  return Bytes(secret.data(), secret.data() + secret.size());
}

// RFC 9106, section 5.3: Argon2id with a secret and associated data.
TEST(SealCrypto, Argon2idGivesTheRfc9106Tag) {
  const Bytes password = Filled(32, 0x01), salt = Filled(16, 0x02), secret = Filled(8, 0x03),
              associated = Filled(12, 0x04);
  // The cost is 32 KiB of memory, 3 passes and 4 lanes, the least memory Argon2 allows for 4
  // lanes.
  const seal::SecretBytes tag =
      seal::DeriveArgon2id({password, salt, secret, associated}, {32, 3, 4}, 32);
  EXPECT_EQ(CopyOut(tag),
            FromHex("0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659"));
}

// RFC 8439, section 2.8.2.
struct AeadVector {
  seal::SecretBytes key = seal::SecretBytes::CopyOf(
      FromHex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f"));
  Bytes nonce = FromHex("070000004041424344454647");
  Bytes associated = FromHex("50515253c0c1c2c3c4c5c6c7");
  std::string plain =
      "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the "
      "future, sunscreen would be it.";
  // 114 bytes of ciphertext, as long as the text, followed by the 16-byte tag: 130 in all.
  Bytes sealed = FromHex(
      "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d6"
      "3dbea45e8ca9671282fafb69da92728b1a71de0a9e060b2905d6a5b67ecd3b36"
      "92ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc"
      "3ff4def08e4b7a9de576d26586cec64b6116"
      "1ae10b594f09e26a7e902ecbd0600691");

  Bytes Plain() const { return Bytes(plain.begin(), plain.end()); }
};

TEST(SealCrypto, ChaCha20Poly1305SealsAsRfc8439Does) {
  const AeadVector v;
  EXPECT_EQ(seal::AeadSeal(v.key, v.nonce, v.associated, v.Plain()), v.sealed);
  const auto opened = seal::AeadOpen(v.key, v.nonce, v.associated, v.sealed);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, v.Plain());
}

TEST(SealCrypto, ChaCha20Poly1305RefusesAnyChange) {
  const AeadVector v;
  struct Change {
    const char* what;
    std::size_t part;  // 0 the sealed bytes, 1 the associated data, 2 the nonce
    std::size_t at;
  };
  const std::vector<Change> changes = {
      {"first ciphertext byte", 0, 0}, {"last ciphertext byte", 0, 113}, {"first tag byte", 0, 114},
      {"last tag byte", 0, 129},       {"associated data", 1, 5},        {"nonce", 2, 11}};
  for (const Change& change : changes) {
    // A new copy for each change, so exactly one bit differs from the valid sealing.
    AeadVector changed;
    Bytes& part = change.part == 0   ? changed.sealed
                  : change.part == 1 ? changed.associated
                                     : changed.nonce;
    part[change.at] ^= 0x01;
    EXPECT_FALSE(seal::AeadOpen(changed.key, changed.nonce, changed.associated, changed.sealed))
        << change.what;
  }
  // Shorter than the tag alone, so there is nothing to check it against.
  EXPECT_FALSE(seal::AeadOpen(v.key, v.nonce, v.associated, Bytes(15, 0)));
  // 129 bytes are still longer than a tag, so here it is the shifted tag that no longer matches.
  const Bytes cut(v.sealed.begin(), v.sealed.end() - 1);
  EXPECT_FALSE(seal::AeadOpen(v.key, v.nonce, v.associated, cut));
}

}  // namespace
}  // namespace yanzhou
