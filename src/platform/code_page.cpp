#include "platform/code_page.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/raw_ansi_converter.h"

namespace yanzhou::platform {
namespace {

std::atomic<int> pinnedCodePage{0};

// One code unit's conversion, remembered. Code pages here need at most 4 bytes a character.
struct Remembered {
  bool known = false;
  bool carriesUnchanged = false;
  std::uint8_t size = 0;
  std::array<char, 4> bytes{};
};

// What one or two bytes read back as: at most two code units.
struct Decoded {
  bool known = false;
  std::uint8_t size = 0;
  std::array<char16_t, 2> units{};
};

// Remembered conversions in blocks of 256, each made when first needed, so that a codec
// costs nothing to make and a text pays only for the characters it holds.
template <typename Entry, std::size_t kSlots>
class LazyTable {
 public:
  Entry& operator[](std::size_t slot) {
    std::unique_ptr<Block>& block = blocks_[slot / kBlockSize];
    if (!block) block = std::make_unique<Block>();
    return (*block)[slot % kBlockSize];
  }

 private:
  static constexpr std::size_t kBlockSize = 256;
  using Block = std::array<Entry, kBlockSize>;
  std::array<std::unique_ptr<Block>, (kSlots + kBlockSize - 1) / kBlockSize> blocks_;
};

}  // namespace

int SystemAnsiCodePage() {
  const int pinned = pinnedCodePage.load();
  return pinned != 0 ? pinned : PlatformAnsiCodePage();
}

void SetSystemAnsiCodePage(int codePage) {
  pinnedCodePage.store(codePage);
}

// The code pages Windows can have as its ANSI code page (65001 since Windows 10 1903); a
// folder written under any other would never be read back on Windows.
bool IsAnsiCodePage(int codePage) {
  constexpr std::array kAnsiCodePages{874,  932,  936,  949,  950,  1250, 1251, 1252,
                                      1253, 1254, 1255, 1256, 1257, 1258, 65001};
  return std::find(kAnsiCodePages.begin(), kAnsiCodePages.end(), codePage) != kAnsiCodePages.end();
}

bool IsSupportedCodePage(int codePage) {
  if (!IsAnsiCodePage(codePage)) return false;
  try {
    RawAnsiConverter probe(codePage);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

struct AnsiCodec::Impl {
  explicit Impl(int codePage) : converter(CheckedAnsiCodePage(codePage)) {}

  static int CheckedAnsiCodePage(int codePage) {
    if (!IsAnsiCodePage(codePage)) {
      throw std::invalid_argument("code page " + std::to_string(codePage) +
                                  " is no ANSI code page");
    }
    return codePage;
  }

  const Remembered& Lookup(char16_t unit) {
    Remembered& entry = fromUnicode[unit];
    if (!entry.known) {
      const std::string bytes = converter.FromUnicode(unit);
      entry.size = static_cast<std::uint8_t>(std::min(bytes.size(), entry.bytes.size()));
      std::copy_n(bytes.begin(), entry.size, entry.bytes.begin());
      entry.carriesUnchanged =
          bytes.size() <= 2 && converter.ToUnicode(bytes) == std::u16string(1, unit);
      entry.known = true;
    }
    return entry;
  }

  // Slots 0-255 hold single bytes, 256 onwards byte pairs.
  const Decoded& Decode(std::string_view bytes) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    const std::size_t slot =
        bytes.size() == 1 ? first : 256 + (first << 8 | static_cast<unsigned char>(bytes[1]));
    Decoded& entry = toUnicode[slot];
    if (!entry.known) {
      const std::u16string units = converter.ToUnicode(bytes);
      entry.size = static_cast<std::uint8_t>(std::min(units.size(), entry.units.size()));
      std::copy_n(units.begin(), entry.size, entry.units.begin());
      entry.known = true;
    }
    return entry;
  }

  RawAnsiConverter converter;
  LazyTable<Remembered, 0x10000> fromUnicode;
  LazyTable<Decoded, 256 + 0x10000> toUnicode;
};

AnsiCodec::AnsiCodec(int codePage) : codePage_(codePage), impl_(std::make_unique<Impl>(codePage)) {}
AnsiCodec::~AnsiCodec() = default;
AnsiCodec::AnsiCodec(AnsiCodec&&) noexcept = default;
AnsiCodec& AnsiCodec::operator=(AnsiCodec&&) noexcept = default;

std::optional<AnsiCodec> OpenSystemAnsiCodec() {
  try {
    return AnsiCodec(SystemAnsiCodePage());
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::string AnsiCodec::FromUnicode(char16_t unit) {
  const Remembered& entry = impl_->Lookup(unit);
  return std::string(entry.bytes.data(), entry.size);
}

std::u16string AnsiCodec::ToUnicode(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > 2) {
    return impl_->converter.ToUnicode(bytes);
  }
  const Decoded& entry = impl_->Decode(bytes);
  return std::u16string(entry.units.data(), entry.size);
}

bool AnsiCodec::CarriesUnchanged(char16_t unit) {
  return impl_->Lookup(unit).carriesUnchanged;
}

}  // namespace yanzhou::platform
