#pragma once

#include <string>
#include <string_view>

// The program's own texts on its windows, menus and command boxes, shared by every front end.
namespace yanzhou::forms {

inline constexpr std::u16string_view kMainWindowCaption = u"砚舟加解密工具v1.0";
inline constexpr std::u16string_view kLabel1Text = u"Label1";
inline constexpr std::u16string_view kLabel2Text = u"源串";
inline constexpr std::u16string_view kLabel3Text = u"解密串";
inline constexpr std::u16string_view kFileMenuCaption = u"文件";       // wen1
inline constexpr std::u16string_view kCloseCaption = u"关闭软件";      // N5
inline constexpr std::u16string_view kOperationMenuCaption = u"操作";  // N1
inline constexpr std::u16string_view kEncryptCaption = u"加密";        // N6
inline constexpr std::u16string_view kDecryptCaption = u"解密";        // N7
inline constexpr std::u16string_view kAboutMenuCaption = u"关于";      // N2
inline constexpr std::u16string_view kAuthorCaption = u"作者";         // N8
// What a screen reader calls the controls that have no label of their own: the progress bar
// that runs with an encryption or decryption, and the chooser's three lists.
inline constexpr std::u16string_view kProgressBarName = u"加解密进度";  // ProgressBar1
inline constexpr std::u16string_view kDriveListName = u"驱动器";        // DriveComboBox1
inline constexpr std::u16string_view kFolderListName = u"文件夹";       // DirectoryListBox1
inline constexpr std::u16string_view kFileListName = u"文件";           // FileListBox1
// The sealed encryption, after 加密 in 操作.
inline constexpr std::u16string_view kSealedEncryptCaption = u"口令加密…";

inline constexpr std::u16string_view kWorkspaceNotReadyText = u"加密临时文件夹创建失败";
inline constexpr std::u16string_view kEmptySourceText = u"请输入待加密字符串";
// The workspace's folder that could not be made, below kWorkspaceNotReadyText: the folder, then
// the system's reason.
inline constexpr std::u16string_view kFolderNotMadeText = u"无法创建文件夹";
// No thread could be started for a run; the system's reason follows on the next line.
inline constexpr std::u16string_view kEncryptionNotStartedText = u"系统资源不足，无法开始加密";
inline constexpr std::u16string_view kDecryptionNotStartedText = u"系统资源不足，无法开始解密";
inline constexpr std::u16string_view kAboutCaption = u"关于砚舟";
inline constexpr std::u16string_view kAboutText =
    u"作者是一名喜欢在业余时间为自己和朋友写些小工具的程序员。";

inline constexpr std::u16string_view kChooserCaption = u"请选择解密文件夹";
inline constexpr std::u16string_view kOkCaption = u"确定";  // Button1
inline constexpr std::u16string_view kResultFolderRecognisedText =
    u"你打开了加密文件存放目录，请点击确定解密。";
// A folder of the chooser that could not be read; the folder and the system's reason follow.
inline constexpr std::u16string_view kFolderNotReadText = u"无法读取文件夹";
inline constexpr std::u16string_view kSealedFolderRecognisedText =
    u"你打开了口令加密文件存放目录，请点击确定并输入口令解密。";

// The passphrase box.
inline constexpr std::u16string_view kSealBoxCaption = u"口令加密";
inline constexpr std::u16string_view kOpenSealBoxCaption = u"口令解密";
inline constexpr std::u16string_view kPassphraseLabel = u"口令：";
inline constexpr std::u16string_view kPassphraseAgainLabel = u"再次输入口令：";
inline constexpr std::u16string_view kCancelCaption = u"取消";
inline constexpr std::u16string_view kEmptyPassphraseText = u"口令不能为空，请输入口令";
inline constexpr std::u16string_view kPassphrasesDifferText = u"两次输入的口令不一致，请再次输入";
inline constexpr std::u16string_view kLongPassphraseText = u"口令太长，最多1024字节";
inline constexpr std::u16string_view kUnusablePassphraseText = u"口令中有无法使用的字符";

// A box's text: the program's sentence, and below it what failed and where, when that is known.
inline std::u16string BelowEachOther(std::u16string_view sentence, std::u16string_view detail) {
  std::u16string text(sentence);
  if (!detail.empty()) {
    text += u"\n";
    text += detail;
  }
  return text;
}

}  // namespace yanzhou::forms
