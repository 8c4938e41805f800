#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a folder chooser needs of the file system: the drives, a folder's visible sub-folders
// and ordinary files, and the process's current folder. Paths and names are UTF-8, as
// everywhere in the platform layer.
namespace yanzhou::platform {

struct FolderListing {
  // The folders directly inside, hidden ones left out, in list-box order.
  std::vector<std::string> folders;
  // The ordinary files directly inside: no folders, hidden files, devices, pipes or sockets;
  // in list-box order.
  std::vector<std::string> files;
  // Empty when the folder was read; otherwise why it could not be, in the system's words,
  // and the lists hold what was read before it failed.
  std::string failure;
};

// Lists a folder. An entry whose type cannot be checked (a broken symbolic link, a link
// loop) is neither a folder nor an ordinary file. Never throws for anything the file system
// says: a folder that cannot be read gives its reason in `failure`.
FolderListing ListFolder(const std::string& folder);

// The order in which Windows list boxes sort names: by name, ignoring case (both names
// folded to lower case, then compared unit by unit); names equal but for case in code-unit
// order, so that the order never depends on how the entries came.
bool ListBoxLess(std::string_view left, std::string_view right);

// The path of a folder inside another, as a directory list enters it: one separator between
// them, none added after a folder that ends in one (a drive's root).
std::string SubFolderPath(std::string_view folder, std::string_view name);

// A folder and every folder above it, from the root down: "/a/b" gives "/", "/a", "/a/b";
// "C:\a" gives "C:\", "C:\a". Separators doubled or left at the end are dropped.
std::vector<std::string> FolderChain(std::string_view folder);

// The name under which a directory list shows a folder of a chain: a root shows in full,
// any other folder by its last name.
std::string FolderDisplayName(std::string_view folder);

// The drives of this system, each as the path of its root folder. POSIX: the mounted volumes
// that are folders, "/" first, then the others by name. Windows: the logical drives ("C:\").
std::vector<std::string> VolumeRoots();

// Of `roots`, the one that holds `folder` (the longest that is a prefix of it at a
// separator); empty when none does. Windows drive letters match in either case.
std::string VolumeRootOf(std::string_view folder, const std::vector<std::string>& roots);

// Makes `folder` the process's current folder. False when the system refuses.
bool ChangeCurrentDirectory(const std::string& folder);

}  // namespace yanzhou::platform
