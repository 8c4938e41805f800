/*
 * Wraps Qt's event delivery so that a standard exception thrown by a handler becomes an error box
 * and the event counts as not handled.
 */
#include "ui/qt/program_application.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "ui/qt/message_box.h"
#include "workeroperations/run_outcome.h"

namespace yanzhou::ui {
namespace {

// Catches whatever the box itself throws, since an exception leaving this noexcept function would
// end the program.
void Tell(const QString& text) noexcept {
  try {
    MessageBox::Error(text);
  } catch (...) {
    std::fputs("yanzhou: a failure could not even be shown in a box\n", stderr);
  }
}

}  // namespace

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    Tell(QString::fromStdU16String(std::u16string(kOutOfMemoryText)));
  } catch (const std::exception& error) {
    Tell(QString::fromUtf8(error.what()));
  }
  return false;
}

}  // namespace yanzhou::ui
