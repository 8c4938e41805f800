#pragma once

#include <QString>

class QTranslator;

namespace yanzhou::ui {

// The folder in which Qt keeps its own translations.
QString QtTranslationsFolder();

// Installs Qt's own Chinese texts (standard buttons, the text boxes' context menus) whatever
// the system's language, so that they match the program's. The translator belongs to the
// application. Null when the folder holds no Chinese translation: the program runs on with
// Qt's English texts.
QTranslator* InstallChineseQtTexts(const QString& folder = QtTranslationsFolder());

}  // namespace yanzhou::ui
