/*
 * Converts text and file paths between Qt and standard-library strings.
 */
#include "ui/qt/qt_strings.h"

#include <QFile>

namespace yanzhou::ui {

std::u16string ToU16(const QString& text) {
  return text.toStdU16String();
}

QString FromU16(std::u16string_view text) {
  // The explicit length lets the view go without a terminator, and QString copies the code units.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::string ToPath(const QString& folder) {
  return QFile::encodeName(folder).toStdString();
}

QString FromPath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace yanzhou::ui
