/*
 * Lists folders and drives through the Win32 API: a search hands over entries one by one, each is
 * judged folder, file or neither, and both lists are then put in list-box order. Paths come in as
 * UTF-8, are widened for the system calls, and names are narrowed again on the way out. A search
 * that fails puts its reason in the listing, beside whatever was read before.
 */
#include <windows.h>

#include <string>

#include "platform/folder_listing.h"
#include "platform/folder_listing_fold.h"
#include "platform/io_error.h"
#include "platform/wide_text_windows.h"

namespace yanzhou::platform {
namespace {

// A directory search, closed on every way out.
class Search {
 public:
  // The first entry is already in `first` afterwards, so a caller must handle it before calling
  // Next, which overwrites it.
  Search(const std::wstring& pattern, WIN32_FIND_DATAW& first)
      : handle_(::FindFirstFileW(pattern.c_str(), &first)) {}
  ~Search() {
    if (Found()) ::FindClose(handle_);
  }
  // A copy would close the same handle twice.
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  bool Found() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Next(WIN32_FIND_DATAW& entry) const { return ::FindNextFileW(handle_, &entry) != 0; }

 private:
  HANDLE handle_;
};

enum class EntryKind { Folder, File, Other };

// A link (a reparse point) that leads nowhere, or round in a loop, cannot be opened: it is
// neither folder nor file.
bool LeadsSomewhere(const std::wstring& folder, std::wstring_view name) {
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path.push_back(L'\\');
  path += name;
  // Access 0 asks for no right to read the contents, and FILE_FLAG_BACKUP_SEMANTICS lets folders
  // be opened too. Without FILE_FLAG_OPEN_REPARSE_POINT the open follows the link to its target.
  const HANDLE target =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(target);
  return true;
}

EntryKind KindOf(const std::wstring& folder, const WIN32_FIND_DATAW& entry) {
  const DWORD attributes = entry.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !LeadsSomewhere(folder, entry.cFileName))
    return EntryKind::Other;
  // Tested before the system attribute, so a system folder still counts as a folder, while a
  // system file becomes Other.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_SYSTEM) != 0) return EntryKind::Other;
  return EntryKind::File;
}

}  // namespace

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  const std::wstring wideFolder = WideFromUtf8(folder);
  std::wstring pattern = wideFolder;
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry{};
  const Search search(pattern, entry);
  if (!search.Found()) {
    // Only an empty drive has no entry at all, not even "." and "..".
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) listing.failure = SystemErrorText(static_cast<int>(error));
    return listing;
  }
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) continue;
    switch (KindOf(wideFolder, entry)) {
      case EntryKind::Folder:
        listing.folders.push_back(Utf8FromWide(name));
        break;
      case EntryKind::File:
        listing.files.push_back(Utf8FromWide(name));
        break;
      case EntryKind::Other:
        break;
    }
  } while (search.Next(entry));
  // Reaching the end leaves ERROR_NO_MORE_FILES; after another error the entries read so far are
  // kept and still sorted.
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
    listing.failure = SystemErrorText(static_cast<int>(error));
  }
  SortForListBox(listing.folders);
  SortForListBox(listing.files);
  return listing;
}

// Lower case by the system's invariant rules, which keep every name's length.
std::u16string FoldForListBox(std::u16string_view name) {
  if (name.empty()) return {};
  std::wstring source(name.begin(), name.end());
  std::wstring folded(source.size(), L'\0');
  const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, source.data(),
                                     static_cast<int>(source.size()), folded.data(),
                                     static_cast<int>(folded.size()), nullptr, nullptr, 0);
  // When the mapping fails, the unfolded name serves as its own key.
  if (length <= 0) return std::u16string(name);
  folded.resize(static_cast<std::size_t>(length));
  return std::u16string(folded.begin(), folded.end());
}

std::vector<std::string> VolumeRoots() {
  std::wstring drives(256, L'\0');
  DWORD size = ::GetLogicalDriveStringsW(static_cast<DWORD>(drives.size()), drives.data());
  // A buffer that is too small makes the call return the size needed, so a second call can fit.
  if (size > drives.size()) {
    drives.resize(size);
    size = ::GetLogicalDriveStringsW(static_cast<DWORD>(drives.size()), drives.data());
  }
  std::vector<std::string> roots;
  // For drives C and D the buffer holds "C:\", a null, "D:\" and a null: size is 8, roots start at
  // 0 and 4, and start 8 ends the loop.
  for (std::size_t start = 0; start < size && drives[start] != L'\0';) {
    const std::size_t end = drives.find(L'\0', start);
    roots.push_back(Utf8FromWide(std::wstring_view(drives).substr(start, end - start)));
    start = end + 1;
  }
  return roots;
}

bool ChangeCurrentDirectory(const std::string& folder) {
  return ::SetCurrentDirectoryW(WideFromUtf8(folder).c_str()) != 0;
}

}  // namespace yanzhou::platform
