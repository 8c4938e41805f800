/*
 * Gives a run its code table, picked at random or by number, and draws the code numbers that go
 * with it. Both ways of creating the object take the table through TakeBuiltInTable, which sets Sn
 * together with Code; DynamicCode later draws as many numbers as Sn says.
 */
#include "cipher/my_secret.h"

#include "cipher/distinct_numbers.h"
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
  // Any other number leaves Sn at 0, and DynamicCode then returns an empty list.
  if (Select >= 0 && Select < kCodeTableCount) secret.TakeBuiltInTable(Select);
  return secret;
}

ArrStringCode TMySecret::ArrStaticToDynamic(const ArrOriginCode& Code) {
  return ArrStringCode(Code);  // copied when first changed
}

void TMySecret::TakeBuiltInTable(int select) {
  Code = ArrStaticToDynamic(kBuiltInCodeTables[static_cast<std::size_t>(select)]);
  Sn = kCodeTableSize;
}

std::int32_t TMySecret::GeneratorNumber() {
  // Both ends count: 999999999 - 10000000 + 1 = 990000000 values, so an offset of 989999999 still
  // gives the highest number.
  constexpr auto kSpan = static_cast<std::uint32_t>(kHighestCodeNumber - kLowestCodeNumber + 1);
  return kLowestCodeNumber + static_cast<std::int32_t>(platform::RandomizeAndDrawBelow(kSpan));
}

ArrInteger TMySecret::DynamicCode(WorkerOperations& operations) const {
  operations.SetProgressMaximum(Sn);
  operations.SetProgressPosition(0);
  ArrInteger numbers = DrawDistinctNumbers(
      static_cast<std::size_t>(Sn), [] { return GeneratorNumber(); },
      [&operations] { operations.AdvanceProgress(); });
  operations.Message(u"随机码表生成了：" + platform::DecimalText(Sn) + u"个随机值，请等待加密完成");
  return numbers;
}

}  // namespace yanzhou
