/*
 * Turns a locale name into a Windows ANSI code page, trying the language with its script modifier
 * first, then Chinese by territory, then the language alone. The name is cut into views of the
 * caller's string, so nothing is copied. The codeset is ignored, and the parts are compared
 * exactly, case included. A name that matches nowhere gets the home code page.
 */
#include <array>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace yanzhou::platform {
namespace {

// The table is searched from the top and the first match wins, so a second entry for a language
// would never be reached.
struct LanguageCodePage {
  std::string_view language;
  int codePage;
};

// Languages whose Windows code page does not depend on the territory.
constexpr std::array kLanguageCodePages{
    LanguageCodePage{"ja", 932},   LanguageCodePage{"ko", 949},  LanguageCodePage{"th", 874},
    LanguageCodePage{"vi", 1258},  LanguageCodePage{"cs", 1250}, LanguageCodePage{"hu", 1250},
    LanguageCodePage{"pl", 1250},  LanguageCodePage{"ro", 1250}, LanguageCodePage{"sk", 1250},
    LanguageCodePage{"sl", 1250},  LanguageCodePage{"hr", 1250}, LanguageCodePage{"sq", 1250},
    LanguageCodePage{"bs", 1250},  LanguageCodePage{"ru", 1251}, LanguageCodePage{"uk", 1251},
    LanguageCodePage{"be", 1251},  LanguageCodePage{"bg", 1251}, LanguageCodePage{"mk", 1251},
    LanguageCodePage{"sr", 1251},  LanguageCodePage{"kk", 1251}, LanguageCodePage{"ky", 1251},
    LanguageCodePage{"tt", 1251},  LanguageCodePage{"mn", 1251}, LanguageCodePage{"en", 1252},
    LanguageCodePage{"fr", 1252},  LanguageCodePage{"de", 1252}, LanguageCodePage{"es", 1252},
    LanguageCodePage{"it", 1252},  LanguageCodePage{"pt", 1252}, LanguageCodePage{"nl", 1252},
    LanguageCodePage{"da", 1252},  LanguageCodePage{"sv", 1252}, LanguageCodePage{"no", 1252},
    LanguageCodePage{"nb", 1252},  LanguageCodePage{"nn", 1252}, LanguageCodePage{"fi", 1252},
    LanguageCodePage{"is", 1252},  LanguageCodePage{"ga", 1252}, LanguageCodePage{"ca", 1252},
    LanguageCodePage{"eu", 1252},  LanguageCodePage{"gl", 1252}, LanguageCodePage{"af", 1252},
    LanguageCodePage{"id", 1252},  LanguageCodePage{"ms", 1252}, LanguageCodePage{"sw", 1252},
    LanguageCodePage{"fo", 1252},  LanguageCodePage{"el", 1253}, LanguageCodePage{"tr", 1254},
    LanguageCodePage{"az", 1254},  LanguageCodePage{"he", 1255}, LanguageCodePage{"ar", 1256},
    LanguageCodePage{"fa", 1256},  LanguageCodePage{"ur", 1256}, LanguageCodePage{"lt", 1257},
    LanguageCodePage{"lv", 1257},  LanguageCodePage{"et", 1257}, LanguageCodePage{"uz", 1254},
    LanguageCodePage{"tk", 1250},  LanguageCodePage{"tg", 1251}, LanguageCodePage{"ba", 1251},
    LanguageCodePage{"sah", 1251},
};

// Applies only when language and modifier both match; it then takes precedence over the language's
// entry in the table above.
struct ScriptCodePage {
  std::string_view language;
  std::string_view modifier;
  int codePage;
};

// A locale's script modifier where Windows has that language in both scripts: Serbian is
// Cyrillic without one (sr_RS) and Latin with @latin; Uzbek is Latin without one and
// Cyrillic with @cyrillic, and so on. Other modifiers (@euro, @valencia) change nothing.
constexpr std::array kScriptCodePages{
    ScriptCodePage{"sr", "latin", 1250},
    ScriptCodePage{"uz", "cyrillic", 1251},
    ScriptCodePage{"az", "cyrillic", 1251},
    ScriptCodePage{"bs", "cyrillic", 1251},
};

// Also the answer for an empty name, "C" and "POSIX", as none of these is in a table.
constexpr int kHomeCodePage = 936;  // the code page of this Chinese tool

}  // namespace

// For example "sr_RS.UTF-8@latin" splits into language "sr", territory "RS" and modifier "latin",
// which gives 1250; without the modifier "sr" gives 1251.
int AnsiCodePageForLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  // Without an underscore this is npos, and the `substr` below then takes the whole name as the
  // language.
  const std::size_t underscore = name.find('_');
  const std::string_view language = name.substr(0, underscore);
  // The test for npos is needed: npos + 1 wraps to 0, which would make the whole name its own
  // territory.
  const std::string_view territory =
      underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);
  // Looked for in `locale`, because `name` was already cut off before any "@".
  const std::size_t at = locale.find('@');
  const std::string_view modifier =
      at == std::string_view::npos ? std::string_view{} : locale.substr(at + 1);

  // Has to come before the search by language alone, which knows sr, uz, az and bs too and would
  // answer without regard to the script.
  for (const ScriptCodePage& entry : kScriptCodePages) {
    if (entry.language == language && entry.modifier == modifier) return entry.codePage;
  }

  if (language == "zh") {
    // zh_TW, zh_HK and zh_MO give 950; zh_CN, zh_SG and a bare zh give 936.
    const bool traditional = territory == "TW" || territory == "HK" || territory == "MO";
    return traditional ? 950 : 936;
  }
  for (const LanguageCodePage& entry : kLanguageCodePages) {
    if (entry.language == language) return entry.codePage;
  }
  return kHomeCodePage;
}

}  // namespace yanzhou::platform
