/*
 * Reads folder names, paths and mounted volumes from the file system and returns them as plain
 * strings, keeping no state between calls.
 */
#include "ui/qt/folder_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace yanzhou::ui {
namespace {

constexpr QDir::SortFlags kListOrder = QDir::Name | QDir::IgnoreCase;

}  // namespace

QStringList OrdinaryFileNames(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, kListOrder);
}

QStringList SubFolderNames(const QString& folder) {
  return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, kListOrder);
}

QString SubFolderPath(const QString& folder, const QString& name) {
  return QDir(folder).filePath(name);
}

QStringList FolderChain(const QString& folder) {
  QStringList chain{QDir::cleanPath(QDir(folder).absolutePath())};
  // The path above "/" is "/" again, which ends the climb.
  for (QString above = QFileInfo(chain.front()).path(); above != chain.front();
       above = QFileInfo(above).path()) {
    chain.prepend(above);
  }
  return chain;
}

QStringList VolumeRoots() {
  QStringList roots{QDir::rootPath()};
  QStringList others;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    // A mount point can be a single file, and one folder can be mounted more than once; neither
    // may add an entry.
    if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() && !roots.contains(root) &&
        !others.contains(root)) {
      others.append(root);
    }
  }
  others.sort();
  return roots + others;
}

QString VolumeRootOf(const QString& folder, const QStringList& roots) {
  QString best;
  for (const QString& root : roots) {
    // The slash keeps "/mnt/usb" from holding "/mnt/usb2"; "/" already ends in one. For
    // "/mnt/usb/x" both "/" and "/mnt/usb" match, and the longer wins. With no match the result is
    // empty.
    const bool holds =
        folder == root ||
        folder.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

bool NamesResultFolder(const QString& fileListText) {
  return fileListText.contains(QStringLiteral("Data.dat"), Qt::CaseSensitive) &&
         fileListText.contains(QStringLiteral("Select.dat"), Qt::CaseSensitive);
}

}  // namespace yanzhou::ui
