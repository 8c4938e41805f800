#include "ui/qt/memo_text.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace yanzhou::ui {

// The raw text keeps every character as typed (the plain text would turn no-break spaces into
// spaces); its paragraph and line separators are the memo's line breaks.
QString MemoText(const QPlainTextEdit& memo) {
  QString text = memo.document()->toRawText();
  const QString lineBreak = QStringLiteral("\r\n");
  text.replace(QChar::ParagraphSeparator, lineBreak);
  text.replace(QChar::LineSeparator, lineBreak);
  return text;
}

std::u16string ToU16(const QString& text) {
  return text.toStdU16String();
}

// The length is passed along because a view need not end in a null.
QString FromU16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::string ToPath(const QString& folder) {
  return QFile::encodeName(folder).toStdString();
}

QString FromPath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace yanzhou::ui
