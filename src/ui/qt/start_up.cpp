#include "ui/qt/start_up.h"

#include <QApplication>

#include "forms/shut_down.h"
#include "platform/process_signals.h"
#include "ui/qt/program_application.h"
#include "ui/qt/translation.h"

namespace yanzhou::ui {

ProgramWindows::ProgramWindows()
    : form1_(std::make_unique<TForm1>(application_)),
      form3_(std::make_unique<TForm3>(form1_->Operations(), form1_.get())) {
  QObject::connect(form1_.get(), &TForm1::FolderChooserWanted, form3_.get(), &TForm3::ShowChooser);
}

ProgramWindows::~ProgramWindows() = default;

int RunProgram(int argc, char** argv) {
  platform::IgnoreFileSizeLimitSignal();  // a write past the limit fails; the run ends quietly
  ProgramApplication application(argc, argv);
  InstallChineseQtTexts();
  // The program ends with its main window, whatever other windows are still open.
  QApplication::setQuitOnLastWindowClosed(false);
  ProgramWindows windows;
  QObject::connect(&windows.Form1(), &TForm1::Closed, &application, &QCoreApplication::quit);
  windows.Form1().show();
  return forms::EndProgram(QApplication::exec());
}

}  // namespace yanzhou::ui
