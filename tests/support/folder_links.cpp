#include "support/folder_links.h"

#ifdef _WIN32
#include <windows.h>
// winioctl.h builds on windows.h.
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/io_error.h"
#include "platform/wide_text_windows.h"
#else
#include <filesystem>
#endif

namespace yanzhou::testing {

#ifdef _WIN32
namespace {

struct HandleClose {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleClose>;

// The head of a mount point's reparse data, which is what a junction is, as
// FSCTL_SET_REPARSE_POINT takes it; the two names follow it. (REPARSE_DATA_BUFFER, which
// describes the same bytes, is not in the headers a program gets from mingw-w64.)
struct MountPointHead {
  ULONG reparseTag;
  USHORT reparseDataLength;  // the bytes after the first three fields
  USHORT reserved;
  USHORT substituteNameOffset;  // these four count bytes from the end of this head
  USHORT substituteNameLength;
  USHORT printNameOffset;
  USHORT printNameLength;
};
constexpr std::size_t kReparseHeadSize = offsetof(MountPointHead, substituteNameOffset);

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  while (true) {
    const DWORD size =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) {
      const DWORD error = ::GetLastError();
      throw std::runtime_error("cannot make a full path: " +
                               platform::SystemErrorText(static_cast<int>(error)));
    }
    if (size < full.size()) return full.substr(0, size);
    full.resize(size);
  }
}

// The reparse data of a junction to the folder `target`, a full path: its NT name, with a
// separator at the end as the system writes it, and its name as listings show it.
std::vector<std::byte> MountPointData(const std::wstring& target) {
  std::wstring substitute = L"\\??\\" + target;
  if (substitute.back() != L'\\') substitute += L'\\';
  const std::size_t substituteBytes = substitute.size() * sizeof(wchar_t);
  const std::size_t printBytes = target.size() * sizeof(wchar_t);
  // Each name ends in a NUL that the lengths leave out.
  std::vector<std::byte> data(sizeof(MountPointHead) + substituteBytes + printBytes +
                              2 * sizeof(wchar_t));
  MountPointHead head{};
  head.reparseTag = IO_REPARSE_TAG_MOUNT_POINT;
  head.reparseDataLength = static_cast<USHORT>(data.size() - kReparseHeadSize);
  head.substituteNameOffset = 0;
  head.substituteNameLength = static_cast<USHORT>(substituteBytes);
  head.printNameOffset = static_cast<USHORT>(substituteBytes + sizeof(wchar_t));
  head.printNameLength = static_cast<USHORT>(printBytes);
  std::byte* names = data.data() + sizeof head;
  std::memcpy(data.data(), &head, sizeof head);
  std::memcpy(names, substitute.data(), substituteBytes);
  std::memcpy(names + head.printNameOffset, target.data(), printBytes);
  return data;
}

// Turns the empty folder `at` into a junction to `target`; the system's error code, 0 when
// it took the reparse data.
DWORD SetMountPoint(const std::wstring& at, const std::wstring& target) {
  const HANDLE opened =
      ::CreateFileW(at.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return ::GetLastError();
  const OwnedHandle folder(opened);
  std::vector<std::byte> data = MountPointData(target);
  DWORD returned = 0;
  if (::DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, data.data(),
                        static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr) == 0) {
    return ::GetLastError();
  }
  return 0;
}

bool IsJunction(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool MakeFolderLink(const std::string& target, const std::string& at, std::string& whyNot) {
  // Symbolic links would need a privilege, and Wine answers CreateSymbolicLinkW with success
  // while it makes nothing: a junction is what a user without privileges makes.
  const std::wstring wideAt = platform::WideFromUtf8(at);
  if (::CreateDirectoryW(wideAt.c_str(), nullptr) == 0) {
    const DWORD error = ::GetLastError();
    throw std::runtime_error("cannot create the folder " + at + ": " +
                             platform::SystemErrorText(static_cast<int>(error)));
  }
  const DWORD error = SetMountPoint(wideAt, FullPath(platform::WideFromUtf8(target)));
  // Looked at again, so that a system that answers the request without making the junction
  // cannot pass a test that never ran.
  if (error == 0 && IsJunction(wideAt)) return true;
  whyNot = error != 0 ? "the system makes no junction: FSCTL_SET_REPARSE_POINT failed with \"" +
                            platform::SystemErrorText(static_cast<int>(error)) + "\""
                      : "the system took the junction's reparse data but made no junction";
  ::RemoveDirectoryW(wideAt.c_str());
  return false;
}
#else
bool MakeFolderLink(const std::string& target, const std::string& at, std::string& whyNot) {
  std::error_code error;
  std::filesystem::create_directory_symlink(target, at, error);
  if (error) whyNot = error.message();
  return !error;
}
#endif

bool MakeFolderLink(const std::string& target, const std::string& at) {
  std::string whyNot;
  return MakeFolderLink(target, at, whyNot);
}

}  // namespace yanzhou::testing
