#include <windows.h>
// winternl.h builds on windows.h: NtCreateFile, which creates a file relative to a folder.
#include <winternl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/claimed_folder.h"
#include "platform/claimed_folder_hook.h"
#include "platform/folders.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/wide_text_windows.h"

namespace yanzhou::platform {
namespace {

// Owns a file handle from CreateFileW.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  HANDLE Get() const { return handle_; }
  // Closes now and says whether the system took it; the handle is gone either way.
  bool Release() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

 private:
  HANDLE handle_;
};

// Owns a search handle from FindFirstFileW, which FindClose ends, not CloseHandle.
class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;

  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Error codes from GetLastError, worded by the system.
class WindowsErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int code) const override { return SystemErrorText(code); }
};

// The last error has to be read by the caller in the statement right after the failing
// call: anything in between, a destructor or an allocation included, may reset it. Hence
// these take the code read there, and nothing here reads it on its own.
std::error_code WindowsError(DWORD code) {
  static const WindowsErrorCategory category;
  return std::error_code(static_cast<int>(code), category);
}

std::string ErrorText(DWORD code) {
  return SystemErrorText(static_cast<int>(code));
}

// Owns a buffer that FormatMessageW allocated.
struct LocalMemoryFree {
  void operator()(wchar_t* memory) const { ::LocalFree(memory); }
};

}  // namespace

// Here the number is a Windows error code, as GetLastError gives it.
std::string SystemErrorText(int errorNumber) {
  wchar_t* text = nullptr;
  const DWORD size = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(errorNumber), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  const std::unique_ptr<wchar_t, LocalMemoryFree> owned(text);
  if (size == 0) return "Windows error " + std::to_string(errorNumber);
  std::wstring_view message(text, size);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.remove_suffix(1);
  }
  return Utf8FromWide(message);
}

std::string CurrentDirectory() {
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    const DWORD size = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (size == 0) {
      const DWORD error = ::GetLastError();
      throw IoError("cannot read the current directory", "", ErrorText(error));
    }
    // A size beyond the buffer is the one needed, with room for the terminating NUL.
    if (size < buffer.size()) return Utf8FromWide(std::wstring_view(buffer.data(), size));
    buffer.resize(size);
  }
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FolderCreation CreateFolder(const std::string& path, std::error_code& error) {
  error.clear();
  // The wide path outlives the call: freeing it before the last error is read may reset it.
  const std::wstring widePath = WideFromUtf8(path);
  if (::CreateDirectoryW(widePath.c_str(), nullptr) != 0) return FolderCreation::Created;
  error = WindowsError(::GetLastError());
  // A file of that name gives ERROR_ALREADY_EXISTS too: the name is taken either way.
  return error.value() == ERROR_ALREADY_EXISTS ? FolderCreation::AlreadyThere
                                               : FolderCreation::Failed;
}

int CountSubfolders(const std::string& path) {
  // The pattern is the folder, a separator and "*"; a folder that ends in a separator
  // already (a drive's root) needs no second one here.
  std::wstring pattern = WideFromUtf8(path);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  // FindFirstFileW lists hidden and system entries as well; nothing is filtered out here.
  WIN32_FIND_DATAW entry{};
  const FindHandle search(::FindFirstFileW(pattern.c_str(), &entry));
  if (search.Get() == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // An empty drive's root has not even "." to list.
    if (error == ERROR_FILE_NOT_FOUND && FolderExists(path)) return 0;
    throw IoError("cannot list", path, ErrorText(error));
  }
  int count = 0;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    // The type comes with the listing, never from a look at the entry itself, so a link
    // whose target is gone or loops counts as what it was made as and fails nothing.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) ++count;
  } while (::FindNextFileW(search.Get(), &entry) != 0);
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
    throw IoError("cannot list", path, ErrorText(error));
  }
  return count;
}

namespace {

// Opens what stands at `path` as itself, a junction or a link included, and holds it without
// delete sharing: the folder can then be neither renamed nor removed while it is written. The
// handle may add files, which are created relative to it.
// Throws IoError when nothing can be opened there.
HANDLE OpenFolderItself(const std::wstring& widePath, const std::string& path) {
  const HANDLE folder =
      ::CreateFileW(widePath.c_str(), FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    throw IoError("cannot open the folder", path, ErrorText(error));
  }
  return folder;
}

// Whether the folder open at `folder` holds nothing but "." and "..". Listed through the
// handle, so it is the folder held open that is looked at, whatever its path names by now.
bool IsEmptyFolder(HANDLE folder, const std::string& path) {
  alignas(FILE_ID_BOTH_DIR_INFO) std::array<std::byte, 4096> entries;
  FILE_INFO_BY_HANDLE_CLASS listing = FileIdBothDirectoryRestartInfo;
  while (::GetFileInformationByHandleEx(folder, listing, entries.data(),
                                        static_cast<DWORD>(entries.size())) != 0) {
    listing = FileIdBothDirectoryInfo;  // on from where the last piece ended
    const std::byte* at = entries.data();
    while (true) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") return false;
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
  const DWORD error = ::GetLastError();
  if (error != ERROR_NO_MORE_FILES) throw IoError("cannot list", path, ErrorText(error));
  return true;
}

// Throws FolderReplacedError unless the folder open at `folder` is an empty folder of its own:
// not a junction or a link, not a file, not a folder someone filled beforehand.
void RefuseAnythingButANewFolder(HANDLE folder, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(folder, &info) == 0) {
    const DWORD error = ::GetLastError();
    throw IoError("cannot open the folder", path, ErrorText(error));
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw FolderReplacedError(path, "a link or a file was put in the new folder's place");
  }
  if (!IsEmptyFolder(folder, path)) {
    throw FolderReplacedError(path, "a folder with files in it was put in the new folder's place");
  }
}

}  // namespace

// Opened in its constructor, so that the handle has its owner from the first moment.
struct ClaimedFolder::Handle {
  Handle(const std::wstring& widePath, const std::string& path)
      : folder(OpenFolderItself(widePath, path)) {}
  FileHandle folder;
};

ClaimedFolder::ClaimedFolder(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}
ClaimedFolder::ClaimedFolder(ClaimedFolder&&) noexcept = default;
ClaimedFolder& ClaimedFolder::operator=(ClaimedFolder&&) noexcept = default;
ClaimedFolder::~ClaimedFolder() = default;

std::optional<ClaimedFolder> ClaimedFolder::Claim(const std::string& path) {
  const std::wstring widePath = WideFromUtf8(path);
  if (::CreateDirectoryW(widePath.c_str(), nullptr) == 0) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return std::nullopt;
    throw IoError("cannot create the folder", path, ErrorText(error));
  }
  CallAfterFolderCreatedHook(path);
  auto handle = std::make_unique<Handle>(widePath, path);
  RefuseAnythingButANewFolder(handle->folder.Get(), path);
  return ClaimedFolder(path, std::move(handle));
}

OthersCanChange WhoElseCanChange(const std::string&) {
  return OthersCanChange::No;
}

namespace {

// Creates the file `name` new inside the folder open at `folder`, by a name relative to that
// handle, as openat does on POSIX; Win32 has no such call, ntdll's NtCreateFile has. The
// folder's path is not looked at again, so nothing put at it, or at a folder above it, since
// the claim can take the file. (A file created by its path could only be checked afterwards
// against the folder's path as GetFinalPathNameByHandleW tells it, and Wine does not bring
// that up to date when a folder above is renamed: the check would pass a file gone
// elsewhere.) Readers and writers elsewhere may open the file meanwhile: a decryption may
// read a folder while an encryption is still writing into it. Throws IoError.
HANDLE CreateNewFileIn(HANDLE folder, const std::wstring& name, const std::string& path) {
  if (name.size() * sizeof(wchar_t) > USHRT_MAX - sizeof(wchar_t)) {
    throw IoError("cannot create", path, "the name is too long");
  }
  UNICODE_STRING ntName{};
  ntName.Buffer = const_cast<wchar_t*>(name.c_str());
  ntName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  ntName.MaximumLength = static_cast<USHORT>(ntName.Length + sizeof(wchar_t));
  // Names are matched without regard to case, as CreateFileW matches them.
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &ntName, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE file = nullptr;
  // FILE_CREATE: a file, folder or link of that name is never emptied nor followed.
  const NTSTATUS created = ::NtCreateFile(
      &file, GENERIC_WRITE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &io, nullptr,
      FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
      FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
  if (!NT_SUCCESS(created)) {
    throw IoError("cannot create", path, ErrorText(::RtlNtStatusToDosError(created)));
  }
  return file;
}

}  // namespace

// Created in its constructor, so that the handle has its owner from the first moment.
struct RecordFileWriter::Handle {
  Handle(HANDLE folder, std::string_view name, const std::string& path)
      : file(CreateNewFileIn(folder, WideFromUtf8(name), path)) {}
  FileHandle file;
};

RecordFileWriter::RecordFileWriter(const ClaimedFolder& folder, std::string_view name)
    : path_(JoinPath(folder.Path(), name)) {
  handle_ = std::make_unique<Handle>(folder.handle_->folder.Get(), name, path_);
}

RecordFileWriter::~RecordFileWriter() = default;

void RecordFileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!handle_) throw IoError("cannot write to", path_, "the file is closed");
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count; a larger span goes in pieces.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    DWORD written = 0;
    if (::WriteFile(handle_->file.Get(), bytes.data(), wanted, &written, nullptr) == 0) {
      const DWORD error = ::GetLastError();
      throw IoError("cannot write to", path_, ErrorText(error));
    }
    bytes = bytes.subspan(written);
  }
}

void RecordFileWriter::Close() {
  if (!handle_) return;
  const std::unique_ptr<Handle> handle = std::move(handle_);
  if (!handle->file.Release()) {
    const DWORD error = ::GetLastError();
    throw IoError("cannot close", path_, ErrorText(error));
  }
}

struct RecordFileReader::Handle {
  explicit Handle(HANDLE handle) : file(handle) {}
  FileHandle file;
};

bool IsThereButNotRegularFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

RecordFileReader::RecordFileReader(const std::string& path) : path_(path) {
  if (IsThereButNotRegularFile(path)) throw NotRegularFileError(path);
  // Read and write access, sharing both, as a result file has always been opened for
  // reading: a read-only or locked file is therefore unreadable. Nothing is ever written.
  const std::wstring widePath = WideFromUtf8(path);
  const HANDLE file = ::CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    throw IoError("cannot open", path, ErrorText(error));
  }
  handle_ = std::make_unique<Handle>(file);
  // A name such as CON or NUL opens a device, and a pipe's name a pipe, whatever folder it
  // stands in.
  if (::GetFileType(file) != FILE_TYPE_DISK) throw NotRegularFileError(path);
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file, &size) == 0) {
    const DWORD error = ::GetLastError();
    throw IoError("cannot open", path, ErrorText(error));
  }
  Opened(static_cast<std::uint64_t>(size.QuadPart));
}

RecordFileReader::~RecordFileReader() = default;

void RecordFileReader::Seek(std::uint64_t offset) {
  LARGE_INTEGER distance{};
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (::SetFilePointerEx(handle_->file.Get(), distance, nullptr, FILE_BEGIN) == 0) {
    const DWORD error = ::GetLastError();
    throw IoError("cannot read", path_, SystemErrorText(static_cast<int>(error)));
  }
}

std::size_t RecordFileReader::ReadSome(std::uint8_t* into, std::size_t capacity) {
  DWORD got = 0;
  if (::ReadFile(handle_->file.Get(), into, static_cast<DWORD>(capacity), &got, nullptr) == 0) {
    const DWORD error = ::GetLastError();
    throw IoError("cannot read", path_, ErrorText(error));
  }
  return got;
}

}  // namespace yanzhou::platform
