// Puts a link to a folder in place, for the scripts that check the Windows programs against
// one; on Windows a junction, as tests/support makes it:
//
//   make_folder_link TARGET AT
//
// Exits 0 when the link was made, 2 with the system's answer on standard error when this
// platform makes none (Wine 8 makes no junction), 1 when it was called wrongly or failed.

#include <windows.h>
// shellapi.h builds on windows.h.
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/wide_text_windows.h"
#include "support/folder_links.h"

namespace {

struct LocalMemoryFree {
  void operator()(wchar_t** memory) const { ::LocalFree(memory); }
};

// The words of the command line in UTF-8; argv would hold them in the ANSI code page, which
// cannot carry every folder name.
std::vector<std::string> Arguments() {
  int count = 0;
  const std::unique_ptr<wchar_t*, LocalMemoryFree> words(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) {
    arguments.push_back(yanzhou::platform::Utf8FromWide(words.get()[i]));
  }
  return arguments;
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = Arguments();
  if (arguments.size() != 2) {
    std::fputs("usage: make_folder_link TARGET AT\n", stderr);
    return 1;
  }
  try {
    std::string whyNot;
    if (yanzhou::testing::MakeFolderLink(arguments[0], arguments[1], whyNot)) return 0;
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
