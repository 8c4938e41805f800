/*
 * Puts a real memo into a shown window and sends it keys and input method events, for the memo's
 * tests to build on. SetUp fixes the tab order and activates the window before it focuses the
 * memo, so that keys and focus move as they do for a user. Each test gets a window of its own.
 */
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "forms/form_layout.h"
#include "ui/qt/memo.h"
#include "ui_test_support.h"

namespace yanzhou::ui::testing {

// A memo in the main window's font between two line edits, focused, its window active.
class MemoTest : public ::testing::Test {
 public:
  void SetUp() override {
    window_.setFont(QFont(QStringLiteral("Tahoma"), 8));
    // As big as the main window's memos.
    memo_->setGeometry(10, 10, forms::layout::form1::kMemo1.width,
                       forms::layout::form1::kMemo1.height);
    before_->setGeometry(300, 10, 50, 20);
    after_->setGeometry(300, 40, 50, 20);
    QWidget::setTabOrder(before_, memo_);
    QWidget::setTabOrder(memo_, after_);
    window_.resize(400, 300);
    window_.show();
    window_.activateWindow();
    // The focus takes effect only in an active window; failing here skips the test's body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    memo_->setFocus();
  }

  void Keys(const QString& typed) { QTest::keyClicks(memo_, typed); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(memo_, key, modifiers);
  }
  void Compose(const QString& preedit, const QString& commit) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(memo_, &event);
  }

  // Declared first, as the boxes below are made its children; it deletes them.
  QWidget window_;
  QLineEdit* before_ = new QLineEdit(&window_);
  Memo* memo_ = new Memo(&window_);
  QLineEdit* after_ = new QLineEdit(&window_);
};

}  // namespace yanzhou::ui::testing
