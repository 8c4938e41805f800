// The passphrase box's rules: what each kind of box says, what it refuses and where the
// keyboard goes then, and the bytes a passphrase becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_texts.h"
#include "forms/passphrase_entry.h"
#include "support/recording_operations.h"

namespace yanzhou::forms {
namespace {

using yanzhou::testing::ToUtf8;

// An empty againLabel is how the texts say that a box has no second field, so the Open box must
// leave it empty and not merely different.
TEST(PassphraseEntry, EachKindOfBoxSaysWhatItIsFor) {
  const PassphraseBoxTexts seal = PassphraseBoxTextsOf(PassphraseBoxKind::Seal);
  EXPECT_EQ(seal.caption, u"口令加密");
  EXPECT_EQ(seal.passphraseLabel, u"口令：");
  EXPECT_EQ(seal.againLabel, u"再次输入口令：");
  const PassphraseBoxTexts open = PassphraseBoxTextsOf(PassphraseBoxKind::Open);
  EXPECT_EQ(open.caption, u"口令解密");
  EXPECT_EQ(open.passphraseLabel, u"口令：");
  EXPECT_TRUE(open.againLabel.empty()) << "one field";
}

// The field is where the keyboard goes after a refusal, and it is compared only in rows that
// expect one.
struct TakingCase {
  const char* name;
  PassphraseBoxKind kind;
  std::u16string passphrase;
  std::u16string again;
  std::u16string_view refusal;  // empty: taken
  PassphraseField field = PassphraseField::Passphrase;
};

TEST(PassphraseEntry, RefusesEmptyDifferingAndUnusablePassphrases) {
  const auto seal = PassphraseBoxKind::Seal;
  const auto open = PassphraseBoxKind::Open;
  // The division rounds down, so this text never passes the limit: a limit of 100 bytes would give
  // 33 characters, 99 bytes, and 101 with the two letters added below. Those letters carry it over
  // the limit unless the limit leaves a remainder of 2 when divided by 3.
  const std::u16string longest(kMostPassphraseBytes / 3, u'口');  // 3 bytes each
  const std::u16string tooLong = longest + u"ab";
  // An empty first field is reported before a difference, even with "abc" in the second. The
  // sealed lone surrogate is the same in both fields, so only its form can be refused. "abc "
  // differs from "abc" because spaces count.
  const std::vector<TakingCase> cases{
      {"same twice", seal, u"口令 a1", u"口令 a1", {}},
      {"empty", seal, u"", u"", kEmptyPassphraseText},
      {"empty first, second typed", seal, u"", u"abc", kEmptyPassphraseText},
      {"second differs", seal, u"abc", u"abd", kPassphrasesDifferText, PassphraseField::Again},
      {"second empty", seal, u"abc", u"", kPassphrasesDifferText, PassphraseField::Again},
      {"second longer", seal, u"abc", u"abc ", kPassphrasesDifferText, PassphraseField::Again},
      {"lone high surrogate", seal, u"a\xD83D", u"a\xD83D", kUnusablePassphraseText},
      {"lone low surrogate", open, u"\xDE00z", u"", kUnusablePassphraseText},
      {"at the limit", seal, longest, longest, {}},
      {"past the limit", open, tooLong, u"", kLongPassphraseText},
      {"open: one field", open, u"abc", u"ignored", {}},
      {"open: empty", open, u"", u"", kEmptyPassphraseText},
  };
  for (const TakingCase& shape : cases) {
    const PassphraseTaking taking = TakePassphrase(shape.kind, shape.passphrase, shape.again);
    if (shape.refusal.empty()) {
      // ASSERT ends the test here, as it does in the other branch, where the refusal is
      // dereferenced next and must exist.
      ASSERT_TRUE(taking.passphrase.has_value()) << shape.name;
      EXPECT_FALSE(taking.refusal.has_value()) << shape.name;
    } else {
      EXPECT_FALSE(taking.passphrase.has_value()) << shape.name;
      ASSERT_TRUE(taking.refusal.has_value()) << shape.name;
      EXPECT_EQ(taking.refusal->text, shape.refusal) << shape.name;
      EXPECT_EQ(taking.refusal->field, shape.field) << shape.name;
    }
  }
}

// The bytes are the text's UTF-8, as the command line reads a passphrase file, so that a
// folder sealed by either opens in the other.
TEST(PassphraseEntry, PassphraseIsItsUtf8) {
  // Covers characters of one to four UTF-8 bytes. The surrogate pair must become one character of
  // four bytes, and the space after it also ends the hex escape, which would otherwise take in the
  // 1.
  const std::vector<std::u16string> texts{u"a", u"口令", u"é ß", u"\xD83D\xDE00 1", u"Ab9!"};
  for (const std::u16string& text : texts) {
    const PassphraseTaking taking = TakePassphrase(PassphraseBoxKind::Open, text, u"");
    ASSERT_TRUE(taking.passphrase.has_value());
    const std::string utf8 = ToUtf8(text);
    // The span owns nothing, so its bytes are copied and compared while `taking` still lives.
    const std::span<const std::uint8_t> bytes = taking.passphrase->Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), utf8);
  }
}

// The view is asked for again after the append, since a growing string may move its characters.
TEST(PassphraseEntry, WipedTextKeepsItsTextUntilItGoes) {
  WipedText text(u"口令");
  EXPECT_EQ(text.View(), u"口令");
  text.Text() += u"x";
  EXPECT_EQ(text.View(), u"口令x");
}

}  // namespace
}  // namespace yanzhou::forms
