#include "reference/literal_algorithms.h"

#include <algorithm>
#include <unordered_map>

namespace yanzhou::reference {
namespace {

// The caller makes sure that 4 bytes are there.
std::int32_t Int32At(std::string_view bytes, std::size_t at) {
  const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = (value << 8) | p[k];
  return static_cast<std::int32_t>(value);
}

// The first slot, in ascending order, that holds `number`, or slots.size(). Every slot is
// looked at, as in std::find, only a block of them at a time: a block's comparisons carry no
// early exit, so the compiler does them side by side.
std::size_t FirstSlotHolding(const std::vector<std::int32_t>& slots, std::int32_t number) {
  constexpr std::size_t kBlock = 64;
  const std::int32_t* const slot = slots.data();
  std::size_t block = 0;
  for (; block + kBlock <= slots.size(); block += kBlock) {
    int holds = 0;
    for (std::size_t k = 0; k < kBlock; ++k) holds |= slot[block + k] == number;
    if (holds != 0) break;
  }
  return static_cast<std::size_t>(
      std::find(slots.begin() + static_cast<std::ptrdiff_t>(block), slots.end(), number) -
      slots.begin());
}

// All 20983 slots as Encode.dat gives them, those past its end 0. The table is the thread's
// own, filled anew for each folder: the fuzzer reads many folders a second.
const std::vector<std::int32_t>& SlotsOf(std::string_view encodeBytes) {
  thread_local std::vector<std::int32_t> slots(kCodeTableSize);
  std::fill(slots.begin(), slots.end(), 0);
  for (std::size_t slot = 0; slot < slots.size() && (slot + 1) * 4 <= encodeBytes.size(); ++slot) {
    slots[slot] = Int32At(encodeBytes, slot * 4);
  }
  return slots;
}

void LookupAndRecord(char16_t unit, int& position, const std::function<int(char16_t)>& find,
                     TFindResultObj& result, bool& full) {
  if (position >= static_cast<int>(result.FindArr.size())) {
    full = true;
    return;
  }
  const int k = find(unit);
  if (k >= 0) {
    result.FindArr[static_cast<std::size_t>(position++)] = k;
  } else {
    result.NotFindArr[static_cast<std::size_t>(position++)] = unit;
  }
}

}  // namespace

bool LiteralIsHaveChinese(const std::u16string& judgeStr, int& posInt) {
  int position = 1;
  for (const char16_t unit : judgeStr) {
    if (unit == 0) return false;
    if (unit >= 19968 && unit <= 40869) {
      posInt = position;
      return true;
    }
    ++position;
  }
  return false;
}

int LiteralFind(const ArrStringCode& Code, int Sn, char16_t unit) {
  for (int k = 0; k < Sn; ++k) {
    if (Code[static_cast<std::size_t>(k)].size() == 1 &&
        Code[static_cast<std::size_t>(k)][0] == unit) {
      return k;
    }
  }
  return -1;
}

void LiteralScan(const std::vector<std::u16string>& lines, const ArrStringCode& Code, int Sn,
                 TFindResultObj& result) {
  LiteralScan(
      lines, [&](char16_t unit) { return LiteralFind(Code, Sn, unit); }, result);
}

void LiteralScan(const std::vector<std::u16string>& lines, const std::function<int(char16_t)>& find,
                 TFindResultObj& result) {
  int position = 0;
  bool full = false;
  for (std::size_t i = 0; i < lines.size() && !full; ++i) {
    std::u16string rest = lines[i];
    if (i + 1 < lines.size()) rest += u"\r\n";
    while (!rest.empty() && !full) {
      int posInt = 0;
      std::u16string piece;
      if (!LiteralIsHaveChinese(rest, posInt) || posInt == 1) {
        piece = rest.substr(0, 1);
        LookupAndRecord(piece[0], position, find, result, full);
      } else {
        piece = rest.substr(0, static_cast<std::size_t>(posInt - 1));
        if (piece.size() == 1 && (piece[0] < 32 || piece[0] > 126)) {
          if (position >= static_cast<int>(result.FindArr.size())) {
            full = true;
          } else {
            result.NotFindArr[static_cast<std::size_t>(position++)] = piece[0];
          }
        } else {
          for (const char16_t unit : piece) LookupAndRecord(unit, position, find, result, full);
        }
      }
      const std::size_t at = rest.find(piece);  // replace the first occurrence by nothing
      rest.erase(at, piece.size());
    }
  }
}

ArrInteger LiteralDynamicCode(int n, const std::function<std::int32_t()>& draw) {
  ArrInteger numbers(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    std::int32_t c = draw();
    numbers[static_cast<std::size_t>(i)] = c;
    int skip = i;
    while (true) {
      int holder = -1;
      for (int p = 0; p <= i; ++p) {
        if (p != skip && numbers[static_cast<std::size_t>(p)] == c) {
          holder = p;
          break;
        }
      }
      if (holder < 0) break;
      c = draw();
      numbers[static_cast<std::size_t>(holder)] = c;
      skip = holder;
    }
  }
  return numbers;
}

LiteralDecryption LiteralDecrypt(std::string_view selectBytes, std::string_view encodeBytes,
                                 std::string_view dataBytes, platform::AnsiCodec& codec) {
  LiteralDecryption result;
  for (std::size_t at = 0; at + 8 <= selectBytes.size(); at += 8) {
    result.selectRecordFound = true;
    result.EncodeSelect = Int32At(selectBytes, at);
    result.longValue = Int32At(selectBytes, at + 4);
  }
  const TMySecret secret = TMySecret::Created(result.EncodeSelect);
  const std::vector<std::int32_t>* slots = nullptr;  // made at the first search
  constexpr std::size_t kNotFound = kCodeTableSize;  // as FirstSlotHolding says it
  // The search's answer for each code number is kept for the code number's next record.
  std::unordered_map<std::int32_t, std::size_t> searched;
  for (std::size_t at = 0; at + 8 <= dataBytes.size(); at += 8) {
    const std::int32_t codeNumber = Int32At(dataBytes, at);
    if (codeNumber == -1) {
      const std::size_t length =
          std::min<std::size_t>(static_cast<unsigned char>(dataBytes[at + 4]), 2);
      result.text += codec.ToUnicode(dataBytes.substr(at + 5, length));
      continue;
    }
    auto [answer, isNew] = searched.try_emplace(codeNumber, kNotFound);
    if (isNew && secret.Sn > 0) {  // the first slot, in ascending order, that holds it
      if (slots == nullptr) slots = &SlotsOf(encodeBytes);
      answer->second = FirstSlotHolding(*slots, codeNumber);
    }
    if (answer->second != kNotFound) result.text += secret.Code[answer->second];
  }
  return result;
}

}  // namespace yanzhou::reference
