// What the chooser's lists are made of, and the caption rule of the message boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>

#include "support/temp_folder.h"
#include "ui/qt/folder_listing.h"
#include "ui/qt/memo_text.h"
#include "ui/qt/message_box.h"

namespace yanzhou::ui {
namespace {

// Checks the functions that supply the chooser's lists and the message box caption, without
// opening a window. Most tests are tables: a small struct pairs an input with its expected result,
// and a loop makes one call per row, so a new case is just a new row. The rows share no state.
// Only the sorting test touches files, in a temporary folder of its own, and the drives test asks
// the running system for its volumes.
struct Recognition {
  QString names;
  bool resultFolder;
};

TEST(FolderListing, ResultFolderRecognisedByItsFileNames) {
  // The names arrive as one text with CRLF after each. Data.dat and Select.dat must both occur in
  // it, in exactly this case, and Encode.dat may be absent. The match is by substring: MyData.dat
  // and Select.dat.bak are enough.
  const std::vector<Recognition> cases{
      {QStringLiteral("Data.dat\r\nEncode.dat\r\nSelect.dat\r\n"), true},
      {QStringLiteral("Data.dat\r\nSelect.dat\r\n"), true},
      {QStringLiteral("MyData.dat\r\nSelect.dat.bak\r\n"), true},
      {QStringLiteral("data.dat\r\nSelect.dat\r\n"), false},
      {QStringLiteral("Data.dat\r\nselect.dat\r\n"), false},
      {QStringLiteral("Data.dat\r\n"), false},
      {QString(), false},
  };
  for (const Recognition& shape : cases) {
    EXPECT_EQ(NamesResultFolder(shape.names), shape.resultFolder) << shape.names.toStdString();
  }
}

TEST(FolderListing, OrdinaryFilesAndVisibleFoldersSortedByName) {
  const yanzhou::testing::TempFolder folder;
  for (const char* file : {"b.txt", "A.txt", "c", ".hidden"}) {
    yanzhou::testing::WriteFileBytes(folder / file, "x");
  }
  // Files and folders lie side by side, so the two lists also show that neither takes in the
  // other's entries. Names starting with a dot must appear in neither.
  for (const char* sub : {"zeta", "Alpha", ".secret"})
    std::filesystem::create_directory(folder / sub);
  const QString path = FromPath(folder.Path());
  EXPECT_EQ(OrdinaryFileNames(path),
            (QStringList{QStringLiteral("A.txt"), QStringLiteral("b.txt"), QStringLiteral("c")}));
  EXPECT_EQ(SubFolderNames(path), (QStringList{QStringLiteral("Alpha"), QStringLiteral("zeta")}));
  EXPECT_EQ(SubFolderPath(path, QStringLiteral("zeta")), path + QStringLiteral("/zeta"));
}

struct Chain {
  QString folder;
  QStringList chain;
};

TEST(FolderListing, FolderChainRunsFromTheRootDown) {
  // The root comes first and the folder itself last, so /a/b/c gives four entries. For "/" both
  // are the same and it is listed once.
  const std::vector<Chain> cases{
      {QStringLiteral("/"), {QStringLiteral("/")}},
      {QStringLiteral("/tmp"), {QStringLiteral("/"), QStringLiteral("/tmp")}},
      {QStringLiteral("/a/b/c"),
       {QStringLiteral("/"), QStringLiteral("/a"), QStringLiteral("/a/b"),
        QStringLiteral("/a/b/c")}},
  };
  for (const Chain& shape : cases) EXPECT_EQ(FolderChain(shape.folder), shape.chain);
}

struct Volume {
  QString folder;
  QString root;
};

TEST(FolderListing, VolumeOfAFolderIsTheLongestRootHoldingIt) {
  // /media/usb is also a plain text prefix of /media/usb2 and /media/usb3. A root therefore holds
  // a folder only if the match ends at a separator or at the end of the path; /media/usb3 falls
  // back to "/".
  const QStringList roots{QStringLiteral("/"), QStringLiteral("/media/usb"),
                          QStringLiteral("/media/usb2")};
  const std::vector<Volume> cases{
      {QStringLiteral("/home/user"), QStringLiteral("/")},
      {QStringLiteral("/media/usb"), QStringLiteral("/media/usb")},
      {QStringLiteral("/media/usb/data"), QStringLiteral("/media/usb")},
      {QStringLiteral("/media/usb2/data"), QStringLiteral("/media/usb2")},
      {QStringLiteral("/media/usb3"), QStringLiteral("/")},
  };
  for (const Volume& shape : cases) EXPECT_EQ(VolumeRootOf(shape.folder, roots), shape.root);
}

TEST(FolderListing, DrivesStartWithTheRoot) {
  const QStringList roots = VolumeRoots();
  // Stops the test on an empty list, where front() would be undefined.
  ASSERT_FALSE(roots.isEmpty());
  EXPECT_EQ(roots.front(), QStringLiteral("/"));
  EXPECT_EQ(roots.count(QStringLiteral("/")), 1);
}

struct Title {
  QString programFile;
  QString title;
};

TEST(MessageBoxCaption, ProgramFileNameUpToItsFirstDot) {
  // The folders are dropped, then the name is cut at the first dot rather than the last:
  // yanzhou.v1.exe gives yanzhou, not yanzhou.v1.
  const std::vector<Title> cases{
      {QStringLiteral("/usr/local/bin/yanzhou"), QStringLiteral("yanzhou")},
      {QStringLiteral("C:/tools/yanzhou.exe"), QStringLiteral("yanzhou")},
      {QStringLiteral("/opt/yanzhou.v1.exe"), QStringLiteral("yanzhou")},
  };
  for (const Title& shape : cases) EXPECT_EQ(TitleOfProgramFile(shape.programFile), shape.title);
}

}  // namespace
}  // namespace yanzhou::ui
