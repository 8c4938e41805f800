/*
 * Finds Qt's translation folder and installs the Chinese base texts from it, which needs an
 * existing application object.
 */
#include "ui/qt/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace yanzhou::ui {

QString QtTranslationsFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QTranslator* InstallChineseQtTexts(const QString& folder) {
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) return nullptr;
  if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
  // The application is the Qt parent and deletes the translator, so the unique_ptr lets go; on the
  // early returns it deletes it instead.
  return translator.release();
}

}  // namespace yanzhou::ui
