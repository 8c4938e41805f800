#pragma once

#include <random>
#include <string>

namespace yanzhou::testing {

// A text of about `length` code units drawn from every shape the scan must handle: CJK runs,
// lone U+3000 and other units between CJK, NUL, CR LF (also at the end), lone CR and LF,
// surrogates whole and halved, digits, letters, punctuation and units near the CJK range.
std::u16string RandomText(std::mt19937& random, int length);

// The same without the units that a raw record cannot carry under code page 936 (NUL,
// surrogates, units the code page lacks), for texts that must be encrypted.
std::u16string RandomCarriableText(std::mt19937& random, int length);

// The text's code units in hexadecimal, for failure messages.
std::string Describe(const std::u16string& text);

}  // namespace yanzhou::testing
