#pragma once

#include <QApplication>

namespace yanzhou::ui {

// The program's application object. Its event delivery is the last line: an error that no
// handler of the program foresaw reaches the user in the platform's error box and the program
// goes on, rather than leave Qt's event loop and end it. Running out of memory reads as the
// program's own sentence.
class ProgramApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace yanzhou::ui
