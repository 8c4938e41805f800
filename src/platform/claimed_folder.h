#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/io_error.h"

namespace yanzhou::platform {

// What stands at a folder's path once it was opened is not the empty folder this program
// had just made there: a link or a junction, another user's folder, or one with something in
// it. Someone who may write into the parent folder swapped it; nothing is written.
class FolderReplacedError : public IoError {
 public:
  FolderReplacedError(const std::string& path, const std::string& why)
      : IoError("cannot write into", path, why) {}
};

// A folder this program has just created, held open. Files are made inside it through that
// handle and never through its path, so a folder moved aside afterwards and replaced by a
// link, a junction or another folder cannot send them anywhere else.
class ClaimedFolder {
 public:
  // Creates the folder `path` (one level; the parent must exist) and opens it. Empty when
  // something, folder or file, has that name already: creating it is the claim. Throws
  // FolderReplacedError when what stands at `path` once opened is not the folder just made,
  // IoError when it cannot be created or opened.
  static std::optional<ClaimedFolder> Claim(const std::string& path);

  ClaimedFolder(ClaimedFolder&&) noexcept;
  ClaimedFolder& operator=(ClaimedFolder&&) noexcept;
  ~ClaimedFolder();

  const std::string& Path() const { return path_; }

 private:
  friend class RecordFileWriter;
  struct Handle;

  ClaimedFolder(std::string path, std::unique_ptr<Handle> handle);

  std::string path_;
  std::unique_ptr<Handle> handle_;
};

// Tests only: runs between creating a claimed folder and opening it, the moment at which
// another user could swap it. An empty function removes it.
void SetAfterFolderCreatedForTests(std::function<void(const std::string& path)> hook);

// Whether others than this user can change what is inside a folder. A workspace where they
// can lets them replace or read results.
enum class OthersCanChange {
  No,                // or it cannot be told
  OwnedByAnother,    // the folder belongs to another user
  WritableByOthers,  // anybody may write into it, and it has no sticky bit
};
OthersCanChange WhoElseCanChange(const std::string& folder);

}  // namespace yanzhou::platform
