#pragma once

#include <QString>
#include <QStringList>

// What the folder chooser's lists show, read from the file system. No widgets here.
namespace yanzhou::ui {

// The ordinary files of a folder: no folders, hidden files, devices or sockets; sorted by
// name, ignoring case as Windows list boxes sort.
QStringList OrdinaryFileNames(const QString& folder);

// The folders directly inside a folder, hidden ones left out, sorted as above.
QStringList SubFolderNames(const QString& folder);

// The path of a folder inside another, as the directory list enters it.
QString SubFolderPath(const QString& folder, const QString& name);

// A folder and every folder above it, from the root down: "/a/b" gives "/", "/a", "/a/b".
QStringList FolderChain(const QString& folder);

// The root folders of the mounted volumes, the drives of this system: "/" first, then the
// others by name.
QStringList VolumeRoots();

// Of `roots`, the one that holds `folder` (the longest that is a prefix of it).
QString VolumeRootOf(const QString& folder, const QStringList& roots);

// A file list's whole text (its names, each followed by a line break) shows a result folder
// when it holds both "Data.dat" and "Select.dat", case-sensitive, anywhere in it.
bool NamesResultFolder(const QString& fileListText);

}  // namespace yanzhou::ui
