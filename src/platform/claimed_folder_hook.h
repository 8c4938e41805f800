#pragma once

#include <string>

namespace yanzhou::platform {

// Each platform's ClaimedFolder::Claim calls this right after it created the folder.
void CallAfterFolderCreatedHook(const std::string& path);

}  // namespace yanzhou::platform
