#include "ui/qt/start_up.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/qt/translation.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou::ui {

ProgramWindows::ProgramWindows()
    : form1_(std::make_unique<TForm1>(application_)),
      form3_(std::make_unique<TForm3>(form1_->Operations(), form1_.get())) {
  QObject::connect(form1_.get(), &TForm1::FolderChooserWanted, form3_.get(), &TForm3::ShowChooser);
}

ProgramWindows::~ProgramWindows() = default;

int RunProgram(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallChineseQtTexts();
  // The program ends with its main window, whatever other windows are still open.
  QApplication::setQuitOnLastWindowClosed(false);
  ProgramWindows windows;
  QObject::connect(&windows.Form1(), &TForm1::Closed, &application, &QCoreApplication::quit);
  windows.Form1().show();
  const int status = QApplication::exec();

  // Workers still running hold the locks, the workspace record and the worker operations;
  // the process ends under them rather than tearing those down while they are in use.
  if (RunningWorkerCount() > 0) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace yanzhou::ui
