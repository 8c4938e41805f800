/*
 * Finds or makes the folder tree that results are written into and reports which of the two
 * happened. CreateTempDir first asks whether each folder exists and starts creating only when one
 * is absent. Both successful ways end in FilledRecord, while a failure returns an empty workspace
 * pointer together with the folder and the reason.
 */
#include "workspace/workspace.h"

#include <array>

#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace yanzhou {
namespace {

std::shared_ptr<const TCreateFileDirFlagObj> FilledRecord(const std::string& root) {
  auto record = TCreateFileDirFlagObj::created();
  record->setCreateFileDirFlag(true);
  record->TempDir = root;
  record->StrDir = platform::JoinPath(root, "StrCrypte");
  record->FileDir = platform::JoinPath(root, "FileCrypte");
  record->DirectoryDir = platform::JoinPath(root, "DirectoryCrypte");
  return record;
}

}  // namespace

TempDirOutcome CreateTempDir(const std::string& CurrentDir) {
  const std::string root = platform::JoinPath(CurrentDir, kCrypteResultName);
  // The root comes first because the other three lie inside it and creation follows this order.
  const std::array folders{root, platform::JoinPath(root, "StrCrypte"),
                           platform::JoinPath(root, "FileCrypte"),
                           platform::JoinPath(root, "DirectoryCrypte")};

  bool allThere = true;
  for (const std::string& folder : folders) {
    if (!platform::FolderExists(folder)) {
      allThere = false;
      break;
    }
  }
  if (allThere) {
    return {std::u16string(kWorkspaceFoundText) + platform::PathToText(root), FilledRecord(root),
            std::nullopt};
  }

  // Stops at the first folder that fails, since later ones may depend on it.
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!platform::EnsureFolder(folder, error)) {
      return {std::u16string(kWorkspaceFailedText), nullptr,
              FolderFailure{folder, error.message()}};
    }
  }
  return {std::u16string(kWorkspaceCreatedText) + platform::PathToText(root), FilledRecord(root),
          std::nullopt};
}

}  // namespace yanzhou
