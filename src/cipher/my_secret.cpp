#include "cipher/my_secret.h"

#include <unordered_map>

#include "platform/random.h"
#include "platform/text.h"
#include "workeroperations/worker_operations.h"

namespace yanzhou {

TMySecret TMySecret::Create(int longValue) {
  TMySecret secret;
  platform::Randomize();
  secret.EncodeSelect = static_cast<int>(platform::RandomBelow(kCodeTableCount));
  secret.longValue = longValue;
  secret.TakeBuiltInTable(secret.EncodeSelect);
  return secret;
}

TMySecret TMySecret::Created(int Select) {
  TMySecret secret;
  if (Select >= 0 && Select < kCodeTableCount) secret.TakeBuiltInTable(Select);
  return secret;
}

ArrStringCode TMySecret::ArrStaticToDynamic(const ArrOriginCode& Code) {
  ArrStringCode copy;
  copy.reserve(Code.size());
  for (const char16_t unit : Code) copy.emplace_back(1, unit);
  return copy;
}

void TMySecret::TakeBuiltInTable(int select) {
  Code = ArrStaticToDynamic(kBuiltInCodeTables[static_cast<std::size_t>(select)]);
  Sn = kCodeTableSize;
}

std::int32_t TMySecret::GeneratorNumber() {
  platform::Randomize();
  constexpr auto kSpan = static_cast<std::uint32_t>(kHighestCodeNumber - kLowestCodeNumber + 1);
  return kLowestCodeNumber + static_cast<std::int32_t>(platform::RandomBelow(kSpan));
}

ArrInteger TMySecret::DynamicCode(WorkerOperations& operations) const {
  const int n = Sn;
  ArrInteger numbers(static_cast<std::size_t>(n), 0);
  operations.SetProgressMaximum(n);
  operations.SetProgressPosition(0);

  // Which settled element holds which number. An element whose number is not in the map is
  // the one just given a number; a clash hands a fresh number to the earlier holder, and
  // the element just filled keeps the number it drew.
  std::unordered_map<std::int32_t, std::size_t> holder;
  holder.reserve(static_cast<std::size_t>(n) * 2);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    numbers[i] = GeneratorNumber();
    std::size_t pending = i;
    while (true) {
      const auto [clash, settled] = holder.try_emplace(numbers[pending], pending);
      if (settled) break;
      const std::size_t earlier = clash->second;
      clash->second = pending;
      numbers[earlier] = GeneratorNumber();
      pending = earlier;
    }
    operations.AdvanceProgress();
  }

  operations.Message(u"随机码表生成了：" + platform::DecimalText(n) +
                     u"个随机值，请等待加密完成");
  return numbers;
}

}  // namespace yanzhou
