// What the folder chooser lists, read from real folders, and its path rules.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

namespace yanzhou::platform {
namespace {

using testing::TempFolder;
using Names = std::vector<std::string>;

// Makes a file whose UTF-8 path holds any characters, on every platform.
void WriteFileBytes(const std::string& path, std::string_view bytes) {
  // The bytes go through char8_t because std::filesystem::path reads that as UTF-8 everywhere,
  // while it takes a plain char string on Windows in the active code page, which would garble
  // names such as "中文".
  const std::u8string utf8(path.begin(), path.end());
  std::ofstream file(std::filesystem::path(utf8), std::ios::binary);
  file << bytes;
  // ASSERT_TRUE returns from the function it stands in, which must return void. A failed write
  // therefore marks the test as failed, but the caller carries on.
  ASSERT_TRUE(file.good()) << path;
}

// A hidden entry as the platform marks one: a leading dot here, an attribute on Windows.
std::string MakeHidden(const TempFolder& folder, const std::string& name, bool isFolder) {
  // The caller supplies the leading dot. Nothing here adds one, so outside Windows a name without
  // it would make an ordinary, visible entry.
  const std::string path = folder / name;
  if (isFolder) {
    std::filesystem::create_directory(path);
  } else {
    WriteFileBytes(path, "x");
  }
#ifdef _WIN32
  ::SetFileAttributesW(std::filesystem::path(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
#endif
  return path;
}

// Files and folders land in separate lists, each sorted on its own, and neither hidden entry may
// turn up in either list.
TEST(FolderListing, OrdinaryFilesAndVisibleFoldersSortedByName) {
  const TempFolder folder;
  for (const char* file : {"b.txt", "A.txt", "c"}) WriteFileBytes(folder / file, "x");
  for (const char* sub : {"zeta", "Alpha"}) std::filesystem::create_directory(folder / sub);
  MakeHidden(folder, ".hidden", false);
  MakeHidden(folder, ".secret", true);
  const FolderListing listing = ListFolder(folder.Path());
  EXPECT_EQ(listing.files, (Names{"A.txt", "b.txt", "c"}));
  EXPECT_EQ(listing.folders, (Names{"Alpha", "zeta"}));
}

// Names are folded to lower case before they are compared, so "_" (0x5F) comes before every
// letter; names equal but for case keep a fixed order.
TEST(FolderListing, ListBoxOrderFoldsToLowerCase) {
  // Digits compare as characters, so "10" precedes "9". After folding, "ä.dat" precedes "Ä.txt"
  // because d comes before t, and 中 (U+4E2D) follows ä (U+00E4). No two names here differ only by
  // case, since a file system that ignores case would make them one file; the table below covers
  // such pairs.
  const TempFolder folder;
  const Names names{"b", "中文", "_c", "Ä.txt", "A", "A.txt", "ä.dat", "10", "9"};
  for (const std::string& name : names) WriteFileBytes(folder / name, "x");
  EXPECT_EQ(ListFolder(folder.Path()).files,
            (Names{"10", "9", "_c", "A", "A.txt", "b", "ä.dat", "Ä.txt", "中文"}));
}

struct Order {
  std::string left;
  std::string right;
  bool less;
};

// Most pairs appear both ways round, because a sort needs a strict order: exactly one of "A.txt"
// and "a.txt" is less, and a name is never less than itself. Accents are not stripped: "Été" folds
// to "été", whose é (U+00E9) comes after the e (U+0065) of "ete".
TEST(FolderListing, ListBoxLessTable) {
  const std::vector<Order> cases{
      {"a", "B", true},        {"B", "a", false},        {"_x", "B", true},
      {"B", "_x", false},      {"A.txt", "a.txt", true}, {"a.txt", "A.txt", false},
      {"same", "same", false}, {"ab", "abc", true},      {"Été", "ete", false},
      {"ete", "Été", true},    {"z", "中", true},
  };
  for (const Order& shape : cases) {
    EXPECT_EQ(ListBoxLess(shape.left, shape.right), shape.less)
        << shape.left << " < " << shape.right;
  }
}

// A listing never fails for what it finds: a folder that is missing or is a file lists as
// empty and says why; a folder that could be read, even an empty one, has no failure.
TEST(FolderListing, FolderThatCannotBeReadListsAsEmpty) {
  const TempFolder folder;
  WriteFileBytes(folder / "file", "x");
  for (const std::string& path : {folder / "missing", folder / "file"}) {
    const FolderListing listing = ListFolder(path);
    EXPECT_TRUE(listing.files.empty()) << path;
    EXPECT_TRUE(listing.folders.empty()) << path;
    EXPECT_FALSE(listing.failure.empty()) << path;
  }
  // An empty folder gives the same empty lists as a missing one, so the failure text is what tells
  // them apart.
  std::filesystem::create_directory(folder / "empty");
  EXPECT_EQ(ListFolder(folder / "empty").failure, "");
  EXPECT_EQ(ListFolder(folder.Path()).failure, "");
}

// A link is taken for what it leads to; one whose target cannot be found (broken, a loop)
// is neither folder nor file, and the rest of the folder still lists.
TEST(FolderListing, BrokenLinksLinkLoopsAndSpecialFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links, pipes and sockets as POSIX makes them";
#else
  const TempFolder folder;
  std::filesystem::create_directory(folder / "real");
  WriteFileBytes(folder / "target.txt", "x");
  std::filesystem::create_directory_symlink(folder / "real", folder / "linked folder");
  std::filesystem::create_symlink(folder / "target.txt", folder / "linked file");
  std::filesystem::create_symlink(folder / "nowhere", folder / "broken");
  // A symbolic link can be made before its target exists, which is what lets the two links point
  // at each other.
  std::filesystem::create_symlink(folder / "loop2", folder / "loop1");
  std::filesystem::create_symlink(folder / "loop1", folder / "loop2");
  std::filesystem::create_symlink(folder / "self", folder / "self");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  const int socketEnd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socketEnd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder / "socket";
  // The size must be strictly less than the array, so that a zero from the value-initialised
  // address still ends the path after the copy.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding creates the socket's entry in the folder, and closing the descriptor does not remove
  // it, so the listing meets it.
  ASSERT_EQ(::bind(socketEnd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(socketEnd);

  const FolderListing listing = ListFolder(folder.Path());
  // Ten entries were made and four are listed. The links appear under their own names, not their
  // targets'; the pipe and the socket are in neither list.
  EXPECT_EQ(listing.folders, (Names{"linked folder", "real"}));
  EXPECT_EQ(listing.files, (Names{"linked file", "target.txt"}));
#endif
}

struct Chain {
  std::string folder;
  Names chain;
};

// The chain is worked out from the text of the path, as these folders are not created here.
// Repeated separators, "." and ".." disappear, so "/a/./b/../c" gives "/", "/a", "/a/c". Only the
// root keeps a trailing separator.
TEST(FolderListing, FolderChainRunsFromTheRootDown) {
  const std::vector<Chain> cases{
#ifdef _WIN32
      {"C:\\", {"C:\\"}},
      {"C:\\a", {"C:\\", "C:\\a"}},
      {"C:\\a\\b\\", {"C:\\", "C:\\a", "C:\\a\\b"}},
      {"c:/a/b", {"c:\\", "c:\\a", "c:\\a\\b"}},
      {"\\\\server\\share\\x", {"\\\\server\\share\\", "\\\\server\\share\\x"}},
#else
      {"/", {"/"}},
      {"/tmp", {"/", "/tmp"}},
      {"/a/b/c", {"/", "/a", "/a/b", "/a/b/c"}},
      {"/a//b/", {"/", "/a", "/a/b"}},
      {"/a/./b/../c", {"/", "/a", "/a/c"}},
#endif
  };
  for (const Chain& shape : cases)
    EXPECT_EQ(FolderChain(shape.folder), shape.chain) << shape.folder;
}

struct Named {
  std::string folder;
  std::string name;
};

// A trailing separator does not count as an empty last name: "/a/中文/" still shows as "中文".
TEST(FolderListing, FoldersShowByTheirLastNameAndRootsInFull) {
  const std::vector<Named> cases{
#ifdef _WIN32
      {"C:\\", "C:\\"},
      {"C:\\a\\中文", "中文"},
#else
      {"/", "/"},
      {"/a/b", "b"},
      {"/a/中文/", "中文"},
#endif
  };
  for (const Named& shape : cases) EXPECT_EQ(FolderDisplayName(shape.folder), shape.name);
}

TEST(FolderListing, SubFolderPathAddsOneSeparator) {
  // The front of the chain is the root on either platform, and it already ends in a separator.
  // From "/" the result must be "/x", not "//x", while "/a" gives "/a/x".
  const std::string root = FolderChain(CurrentDirectory()).front();
  EXPECT_EQ(SubFolderPath(root, "x"), root + "x");
  const std::string folder = root + "a";
  EXPECT_EQ(SubFolderPath(folder, "x"), folder + kPathSeparator + "x");
}

// An empty root means that none of the given roots holds the folder.
struct Volume {
  std::string folder;
  std::string root;
};

TEST(FolderListing, VolumeOfAFolderIsTheLongestRootHoldingIt) {
#ifdef _WIN32
  const Names roots{"C:\\", "D:\\"};
  const std::vector<Volume> cases{
      {"C:\\Users", "C:\\"},
      {"c:\\users", "C:\\"},
      {"D:\\", "D:\\"},
      {"E:\\x", ""},
  };
#else
  // A root matches by whole path components, not by leading characters: "/media/usb3" begins with
  // "/media/usb" but lies outside it, so it falls back to "/".
  const Names roots{"/", "/media/usb", "/media/usb2"};
  const std::vector<Volume> cases{
      {"/home/user", "/"},
      {"/media/usb", "/media/usb"},
      {"/media/usb/data", "/media/usb"},
      {"/media/usb2/data", "/media/usb2"},
      {"/media/usb3", "/"},
  };
#endif
  for (const Volume& shape : cases) {
    EXPECT_EQ(VolumeRootOf(shape.folder, roots), shape.root) << shape.folder;
  }
}

TEST(FolderListing, DrivesHoldTheCurrentFolder) {
  const Names roots = VolumeRoots();
  ASSERT_FALSE(roots.empty());
#ifndef _WIN32
  EXPECT_EQ(roots.front(), "/");
#endif
  // Each root may be listed only once.
  for (const std::string& root : roots) EXPECT_EQ(std::ranges::count(roots, root), 1) << root;
  EXPECT_FALSE(VolumeRootOf(CurrentDirectory(), roots).empty());
}

TEST(FolderListing, ChangingTheCurrentFolder) {
  const TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  // Locals are destroyed in reverse order, so this must stay below the temporary folder, to end
  // while that folder still exists.
  const testing::ScopedCurrentDirectory back(folder.Path());
  ASSERT_TRUE(ChangeCurrentDirectory(folder / "sub"));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder / "sub"));
  EXPECT_FALSE(ChangeCurrentDirectory(folder / "missing"));
  // A refused change leaves the process where the last successful one put it.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder / "sub"));
}

}  // namespace
}  // namespace yanzhou::platform
