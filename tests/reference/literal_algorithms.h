#pragma once

// The program's algorithms written the plain, slow way, step for step: the scan that re-tests
// and re-copies the rest of the line at every step and searches the whole table for every
// code unit, the number assignment that rescans all earlier elements, and the decryption that
// searches every slot for every code number. Tests and benchmarks hold the fast versions to
// these.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/my_secret.h"
#include "encryption/find_result.h"
#include "platform/code_page.h"

namespace yanzhou::reference {

bool LiteralIsHaveChinese(const std::u16string& judgeStr, int& posInt);

// The lowest index k below Sn whose entry is exactly `unit`, searched entry by entry; -1 when
// there is none.
int LiteralFind(const ArrStringCode& Code, int Sn, char16_t unit);

// Stops rather than write at or past the result's length.
void LiteralScan(const std::vector<std::u16string>& lines, const ArrStringCode& Code, int Sn,
                 TFindResultObj& result);
// The same scan with the table search given: `find(unit)` answers as LiteralFind does (a
// caller may remember its answers).
void LiteralScan(const std::vector<std::u16string>& lines, const std::function<int(char16_t)>& find,
                 TFindResultObj& result);

ArrInteger LiteralDynamicCode(int n, const std::function<std::int32_t()>& draw);

// The text that the three files give, read and decoded record by record.
struct LiteralDecryption {
  bool selectRecordFound = false;
  std::int32_t EncodeSelect = 0;
  std::int32_t longValue = 0;
  std::u16string text;
};
LiteralDecryption LiteralDecrypt(std::string_view selectBytes, std::string_view encodeBytes,
                                 std::string_view dataBytes, platform::AnsiCodec& codec);

}  // namespace yanzhou::reference
