// The path rules of the folder chooser, the same on every platform but for what a separator
// and a root look like.
#include <algorithm>
#include <cstddef>

#include "platform/folder_listing.h"
#include "platform/folder_listing_fold.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace yanzhou::platform {
namespace {

#ifdef _WIN32
// Either slash is taken in a path that comes in; the roots built below use kPathSeparator.
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows paths are compared without regard to the case of ASCII letters (the drive letter
// above all).
bool SamePathText(std::string_view left, std::string_view right) {
  // Texts of different lengths are unequal, so callers need not compare sizes first.
  return std::ranges::equal(left, right,
                            [](char l, char r) { return AsciiLower(l) == AsciiLower(r); });
}

// "C:\…" or "C:" gives "C:\"; "\\server\share\…" gives "\\server\share\"; a path with no
// root gives nothing. `rest` is set to where the folders below the root begin.
std::string RootOf(std::string_view path, std::size_t& rest) {
  // The separator is added whether or not the path has one. `rest` then points at the path's own
  // separator, and the empty name before it is dropped by NamesBelowRoot.
  if (path.size() >= 2 && path[1] == ':') {
    rest = 2;
    return std::string(path.substr(0, 2)) + kPathSeparator;
  }
  // Must be tested before the single separator below, which would match these paths too and lose
  // the server and share.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t end = 2;
    // The first pass takes the server and the separator after it, the second the share. For
    // "\\srv\data\x" `end` goes from 2 to 5, 6 and then 10, so the root is "\\srv\data\".
    for (int part = 0; part < 2; ++part) {
      while (end < path.size() && !IsSeparator(path[end])) ++end;
      if (part == 0 && end < path.size()) ++end;
    }
    rest = end;
    std::string root(path.substr(0, end));
    for (char& c : root) {
      if (c == '/') c = kPathSeparator;
    }
    return root + kPathSeparator;
  }
  // A single leading separator is a root without a drive.
  if (!path.empty() && IsSeparator(path[0])) {
    rest = 1;
    return std::string(1, kPathSeparator);
  }
  rest = 0;
  return {};
}
#else
bool IsSeparator(char c) {
  return c == '/';
}

bool SamePathText(std::string_view left, std::string_view right) {
  return left == right;
}

std::string RootOf(std::string_view path, std::size_t& rest) {
  if (!path.empty() && IsSeparator(path[0])) {
    rest = 1;
    return "/";
  }
  rest = 0;
  return {};
}
#endif

bool EndsWithSeparator(std::string_view path) {
  return !path.empty() && IsSeparator(path.back());
}

// The names below the root, with "." left out and ".." taking back the name before it.
std::vector<std::string_view> NamesBelowRoot(std::string_view path, std::size_t rest) {
  // These are views into `path`, so its text must outlive the result.
  std::vector<std::string_view> names;
  std::size_t start = rest;
  // `start` may equal the size, as after a trailing separator; that gives an empty name, which is
  // dropped. The next `start` lies past the size and ends the loop.
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view name = path.substr(start, end - start);
    if (name == "..") {
      // With no name left to take back, ".." is dropped, so "/a/../../b" leaves only "b".
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  return names;
}

}  // namespace

// Compares the folded texts first. Names that fold alike are then ordered by their unfolded text,
// so their order does not depend on how they came in.
bool ListBoxLess(std::string_view left, std::string_view right) {
  const std::u16string leftText = PathToText(std::string(left));
  const std::u16string rightText = PathToText(std::string(right));
  const std::u16string leftKey = FoldForListBox(leftText);
  const std::u16string rightKey = FoldForListBox(rightText);
  if (leftKey != rightKey) return leftKey < rightKey;
  return leftText < rightText;
}

// Gives the order of ListBoxLess, but converts and folds each name once instead of at every
// comparison. A change to one ordering has to be made in the other as well.
void SortForListBox(std::vector<std::string>& names) {
  struct Keyed {
    std::u16string key;
    std::u16string text;
    std::string name;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) {
    std::u16string text = PathToText(name);
    std::u16string key = FoldForListBox(text);
    keyed.push_back({std::move(key), std::move(text), std::move(name)});
  }
  std::ranges::sort(keyed, [](const Keyed& left, const Keyed& right) {
    if (left.key != right.key) return left.key < right.key;
    return left.text < right.text;
  });
  // The strings left here were moved from, so they are dropped before the sorted names move back
  // in.
  names.clear();
  for (Keyed& entry : keyed) names.push_back(std::move(entry.name));
}

// A root such as "/" already ends with a separator, so the name is appended directly.
std::string SubFolderPath(std::string_view folder, std::string_view name) {
  if (EndsWithSeparator(folder)) return std::string(folder) + std::string(name);
  return JoinPath(folder, name);
}

// Lists the folders from the root down to `folder`, each with its full path: "/home/../usr/lib"
// gives "/", "/usr" and "/usr/lib".
std::vector<std::string> FolderChain(std::string_view folder) {
  std::size_t rest = 0;
  std::string path = RootOf(folder, rest);
  std::vector<std::string> chain;
  if (!path.empty()) chain.push_back(path);
  for (const std::string_view name : NamesBelowRoot(folder, rest)) {
    // A path with no root starts its chain with the bare first name, without a separator before
    // it.
    path = chain.empty() ? std::string(name) : SubFolderPath(path, name);
    chain.push_back(path);
  }
  return chain;
}

std::string FolderDisplayName(std::string_view folder) {
  std::size_t rest = 0;
  const std::string root = RootOf(folder, rest);
  const std::vector<std::string_view> names = NamesBelowRoot(folder, rest);
  // With no names left, a root is shown as itself, and a path without a root, such as ".", as it
  // was given.
  if (names.empty()) return root.empty() ? std::string(folder) : root;
  return std::string(names.back());
}

// The longest root that holds the folder wins: with "/" and "/mnt" both given, "/mnt/x" belongs to
// "/mnt". Empty when none holds it.
std::string VolumeRootOf(std::string_view folder, const std::vector<std::string>& roots) {
  std::string best;
  for (const std::string& root : roots) {
    const std::string_view candidate = root;
    bool holds = false;
    if (folder.size() == candidate.size()) {
      holds = SamePathText(folder, candidate);
    } else if (folder.size() > candidate.size() &&
               SamePathText(folder.substr(0, candidate.size()), candidate)) {
      // A common beginning is not enough, as the root must end where a name ends: "/mnt" does not
      // hold "/mnt2", where "2" follows instead of a separator. A root that ends with a separator
      // meets this already.
      holds = EndsWithSeparator(candidate) || IsSeparator(folder[candidate.size()]);
    }
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

}  // namespace yanzhou::platform
