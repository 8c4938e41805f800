/*
 * Converts the records to and from fixed 8-byte layouts through explicit offsets and little-endian
 * helpers, so struct padding never reaches the disk. Each WriteTo and its ReadFrom must agree
 * offset by offset; neither checks that `at` has kSize bytes.
 */
#include "resultfolder/records.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace yanzhou {

ShortAnsiText ShortAnsiText::From(std::string_view ansi) {
  ShortAnsiText text;
  // A 3-byte input is stored as length 2 with its first 2 bytes; an empty one leaves everything
  // zero.
  text.length = static_cast<std::uint8_t>(std::min<std::size_t>(ansi.size(), text.bytes.size()));
  std::copy_n(ansi.begin(), text.length, text.bytes.begin());
  return text;
}

std::string_view ShortAnsiText::Bytes() const {
  return {reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(length, bytes.size())};
}

void TDataRecord::WriteTo(std::uint8_t* at) const {
  platform::PutInt32(at, CodeNumber);
  at[4] = RawText.length;
  at[5] = RawText.bytes[0];
  at[6] = RawText.bytes[1];
  at[7] = 0;
}

TDataRecord TDataRecord::ReadFrom(const std::uint8_t* at) {
  TDataRecord record;
  record.CodeNumber = platform::GetInt32(at);
  record.RawText.length = at[4];
  record.RawText.bytes = {at[5], at[6]};
  return record;
}

void TSelectRecord::WriteTo(std::uint8_t* at) const {
  platform::PutInt32(at, EncodeSelect);
  platform::PutInt32(at + 4, longValue);
}

TSelectRecord TSelectRecord::ReadFrom(const std::uint8_t* at) {
  return {platform::GetInt32(at), platform::GetInt32(at + 4)};
}

}  // namespace yanzhou
