#include <dirent.h>
#include <fcntl.h>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "platform/folder_listing.h"
#include "platform/folder_listing_fold.h"
#include "platform/io_error.h"

namespace yanzhou::platform {
namespace {

enum class EntryKind { Folder, File, Other };

// Follows symbolic links. An entry whose type cannot be checked (a broken link, a link loop,
// a name that went away meanwhile) is neither folder nor file.
EntryKind KindOf(int folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return EntryKind::Folder;
  if (entry.d_type == DT_REG) return EntryKind::File;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return EntryKind::Other;
  struct stat info {};
  if (::fstatat(folder, entry.d_name, &info, 0) != 0) return EntryKind::Other;
  if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
  if (S_ISREG(info.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

bool IsParentOf(std::string_view parent, std::string_view path) {
  return path == parent || (path.starts_with(parent) && path[parent.size()] == '/');
}

// Kernel file systems and folders of the system's own, which are no drive of the user's.
bool IsSystemMount(std::string_view folder, std::string_view type) {
  constexpr std::array<std::string_view, 5> kSystemFolders{"/dev", "/proc", "/sys", "/var/run",
                                                           "/var/lock"};
  return type == "rootfs" || type == "autofs" ||
         std::ranges::any_of(kSystemFolders, [folder](std::string_view system) {
           return IsParentOf(system, folder);
         });
}

bool HasSpace(const std::string& folder) {
  struct statvfs info {};
  return ::statvfs(folder.c_str(), &info) == 0 && info.f_blocks > 0;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
  if (!entries) {
    listing.failure = SystemErrorText(errno);
    return listing;
  }
  const int descriptor = ::dirfd(entries.get());
  // readdir tells the end from a failure only by errno.
  for (errno = 0; const dirent* entry = ::readdir(entries.get()); errno = 0) {
    const std::string_view name = entry->d_name;
    if (name.starts_with('.')) continue;  // ".", ".." and hidden entries
    switch (KindOf(descriptor, *entry)) {
      case EntryKind::Folder:
        listing.folders.emplace_back(name);
        break;
      case EntryKind::File:
        listing.files.emplace_back(name);
        break;
      case EntryKind::Other:
        break;
    }
  }
  if (errno != 0) listing.failure = SystemErrorText(errno);
  SortForListBox(listing.folders);
  SortForListBox(listing.files);
  return listing;
}

// Unicode's simple case folding, one code point at a time, as list boxes compare names.
std::u16string FoldForListBox(std::u16string_view name) {
  std::u16string folded;
  folded.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    UChar32 c = name[i++];
    if (U16_IS_LEAD(c) && i < name.size() && U16_IS_TRAIL(name[i])) {
      c = U16_GET_SUPPLEMENTARY(c, name[i++]);
    }
    const UChar32 lower = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    if (U_IS_BMP(lower)) {
      folded.push_back(static_cast<char16_t>(lower));
    } else {
      folded.push_back(static_cast<char16_t>(U16_LEAD(lower)));
      folded.push_back(static_cast<char16_t>(U16_TRAIL(lower)));
    }
  }
  return folded;
}

std::vector<std::string> VolumeRoots() {
  std::vector<std::string> others;
  const std::unique_ptr<FILE, int (*)(FILE*)> mounts(::setmntent("/proc/self/mounts", "r"),
                                                     ::endmntent);
  if (mounts) {
    // Folders are listed on several threads at once, and getmntent's entry is shared by all.
    mntent entry{};
    std::array<char, 4096> strings{};
    while (const mntent* mount = ::getmntent_r(mounts.get(), &entry, strings.data(),
                                               static_cast<int>(strings.size()))) {
      const std::string folder = mount->mnt_dir;
      if (folder == "/" || IsSystemMount(folder, mount->mnt_type)) continue;
      if (std::ranges::find(others, folder) != others.end()) continue;
      if (IsFolder(folder) && HasSpace(folder)) others.push_back(folder);
    }
  }
  std::ranges::sort(others);
  std::vector<std::string> roots{"/"};
  roots.insert(roots.end(), others.begin(), others.end());
  return roots;
}

bool ChangeCurrentDirectory(const std::string& folder) {
  return ::chdir(folder.c_str()) == 0;
}

}  // namespace yanzhou::platform
