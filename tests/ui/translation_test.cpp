// Qt's own texts in Chinese: the standard buttons and the text boxes' context menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>

#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "support/temp_folder.h"
#include "ui/qt/memo.h"
#include "ui/qt/translation.h"

namespace yanzhou::ui::testing {
namespace {

// Takes the label from a real message box. The box is neither shown nor executed, so nothing has
// to answer it.
QString OkButtonText() {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
  return box.button(QMessageBox::Ok)->text();
}

QStringList ContextMenuTexts() {
  Memo memo;
  // The caller owns the menu that Qt creates here. Being declared after the memo, it is destroyed
  // before it.
  const std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Separators are actions too, but carry no label worth comparing.
    if (!action->isSeparator()) texts.append(action->text());
  }
  return texts;
}

// Takes the translator out again, so that later tests see Qt's own texts.
struct Installed {
  // Takes ownership of the translator, which may be null when none was installed.
  explicit Installed(QTranslator* translator) : translator(translator) {}
  ~Installed() {
    // Just the removal needs the null check, since deleting a null pointer does nothing.
    if (translator != nullptr) QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  QTranslator* translator;
};

TEST(QtChineseTexts, StandardButtonsAndContextMenusReadChinese) {
  // The named object keeps the translation installed until the test ends. As a temporary it would
  // be taken out again at the end of this statement, before any label is read.
  const Installed chinese(InstallChineseQtTexts());
  ASSERT_NE(chinese.translator, nullptr) << QtTranslationsFolder().toStdString();
  EXPECT_EQ(OkButtonText(), QStringLiteral("确定"));
  const QStringList menu = ContextMenuTexts();
  EXPECT_TRUE(menu.join(QLatin1Char(' ')).contains(QStringLiteral("复制")))
      << menu.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(menu.join(QLatin1Char(' ')).contains(QStringLiteral("粘贴")))
      << menu.join(QLatin1Char('|')).toStdString();
  // Finding the Chinese words would not rule out a menu that is partly English, hence this check
  // as well.
  EXPECT_FALSE(menu.join(QLatin1Char(' ')).contains(QStringLiteral("Copy")));
}

TEST(QtChineseTexts, WithoutTheTranslationTheProgramRunsOnInEnglish) {
  const yanzhou::testing::TempFolder empty;
  const yanzhou::testing::TempFolder broken;
  yanzhou::testing::WriteFileBytes(broken / "qtbase_zh_CN.qm", "not a translation");
  struct Folder {
    const char* name;
    QString path;
  };
  // Three ways to have no usable translation: a folder that does not exist, one without the file,
  // and one whose file has the right name but unusable content.
  for (const Folder& folder : {Folder{"missing", QString::fromStdString(empty / "none")},
                               Folder{"empty", QString::fromStdString(empty.Path())},
                               Folder{"broken file", QString::fromStdString(broken.Path())}}) {
    const Installed none(InstallChineseQtTexts(folder.path));
    // A null result stands for "nothing installed", and the button then keeps Qt's built-in label.
    EXPECT_EQ(none.translator, nullptr) << folder.name;
    EXPECT_EQ(OkButtonText(), QStringLiteral("OK")) << folder.name;
  }
}

}  // namespace
}  // namespace yanzhou::ui::testing
