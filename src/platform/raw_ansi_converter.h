#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace yanzhou::platform {

// The platform's own conversion for one ANSI code page, one call at a time and unremembered.
// AnsiCodec puts its cache in front of it.
class RawAnsiConverter {
 public:
  // Throws std::invalid_argument for a code page that the platform cannot convert.
  explicit RawAnsiConverter(int codePage);
  ~RawAnsiConverter();
  RawAnsiConverter(const RawAnsiConverter&) = delete;
  RawAnsiConverter& operator=(const RawAnsiConverter&) = delete;

  // The code page's bytes for the unit, "?" where it has none.
  std::string FromUnicode(char16_t unit);
  std::u16string ToUnicode(std::string_view bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The code page that the platform reports when nothing has been pinned.
int PlatformAnsiCodePage();

}  // namespace yanzhou::platform
