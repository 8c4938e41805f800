#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace yanzhou {

inline constexpr std::string_view kCrypteResultName = "CrypteResult";

// Where results go, once the workspace folders are known to exist. There is at most one per
// run, and it exists only when the folders do.
class TCreateFileDirFlagObj {
 public:
  static std::shared_ptr<TCreateFileDirFlagObj> created() {
    return std::make_shared<TCreateFileDirFlagObj>();
  }
  void setCreateFileDirFlag(bool value) { Sucess = value; }

  bool Sucess = false;
  std::string TempDir;
  std::string FileDir;
  std::string StrDir;
  std::string DirectoryDir;
};

// A workspace folder that could not be made: which, and the system's reason.
struct FolderFailure {
  std::string path;
  std::string reason;
};

struct TempDirOutcome {
  std::u16string status;                                   // for the status line
  std::shared_ptr<const TCreateFileDirFlagObj> workspace;  // empty when the folders are missing
  std::optional<FolderFailure> failure;                    // why they are missing
};

// Makes sure that `CurrentDir` holds CrypteResult with StrCrypte, FileCrypte and
// DirectoryCrypte inside, creating what is missing one level at a time.
TempDirOutcome CreateTempDir(const std::string& CurrentDir);

inline constexpr std::u16string_view kWorkspaceFoundText = u"加密结果文件夹已经存在,文件夹名称为:";
inline constexpr std::u16string_view kWorkspaceCreatedText = u"加密文件夹创建成功,文件夹名称为:";
inline constexpr std::u16string_view kWorkspaceFailedText =
    u"加密文件夹创建失败,请检查程序是否为管理员权限";

}  // namespace yanzhou
