#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace yanzhou::platform {

// The Windows ANSI code page that goes with a locale name such as "zh_CN.UTF-8", mapped as
// Windows maps locales. An empty, C/POSIX or unknown locale gives 936.
int AnsiCodePageForLocale(std::string_view locale);

// The system's ANSI code page: the one set by SetSystemAnsiCodePage, else the one of the
// user's locale (LC_ALL, else LC_CTYPE, else LANG).
int SystemAnsiCodePage();

// Pins the system's ANSI code page for the process; 0 goes back to the locale's.
void SetSystemAnsiCodePage(int codePage);

// Whether the number is one that Windows can have as its ANSI code page: 874, 932, 936, 949,
// 950, 1250-1258 or 65001.
bool IsAnsiCodePage(int codePage);
// An ANSI code page that this system can convert.
bool IsSupportedCodePage(int codePage);

// Conversion between UTF-16 code units and one ANSI code page. Results are remembered per
// code unit, so converting a long text costs one table look-up a character. Not shared
// between threads: every run makes its own.
class AnsiCodec {
 public:
  // Throws std::invalid_argument for a code page that is not a supported ANSI code page.
  explicit AnsiCodec(int codePage);
  ~AnsiCodec();
  AnsiCodec(AnsiCodec&&) noexcept;
  AnsiCodec& operator=(AnsiCodec&&) noexcept;

  int CodePage() const { return codePage_; }

  // The system's standard conversion: the code page's bytes for `unit`, the default
  // character "?" where the code page has none.
  std::string FromUnicode(char16_t unit);

  // The bytes read back as UTF-16.
  std::u16string ToUnicode(std::string_view bytes);

  // Whether `unit` comes back unchanged from its conversion, in at most 2 bytes.
  bool CarriesUnchanged(char16_t unit);

 private:
  struct Impl;
  int codePage_;
  std::unique_ptr<Impl> impl_;
};

// A codec for the system's ANSI code page; nothing when that code page is not supported.
std::optional<AnsiCodec> OpenSystemAnsiCodec();

}  // namespace yanzhou::platform
