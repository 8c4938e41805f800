/*
 * Builds a frameless top-level window, lays a label over it and decodes an image file into that
 * label. The window from the first function goes into the second, and the label from the second
 * into the third. The application object takes the window over, and the window, as Qt parent, owns
 * the label.
 */
#include "ui/qt/picture_window.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <memory>

#include "ui/qt/application_object.h"
#include "ui/qt/taskbar.h"
#include "ui/qt/window_place.h"

namespace yanzhou::ui {

QWidget& ShowPictureWindow(ApplicationObject& application) {
  auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window->setObjectName(QStringLiteral("customform1"));
  window->resize(320, 240);
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  PlaceWhollyOnScreen(*window, workArea, workArea);
  // Has to come before show(), because KeepOutOfTaskbar returns early for a visible window.
  KeepOutOfTaskbar(*window);
  window->show();
  return application.Own(std::move(window));
}

QLabel& AddPictureControl(QWidget& customform1) {
  auto* img1 = new QLabel(&customform1);
  img1->setObjectName(QStringLiteral("img1"));
  img1->setGeometry(0, 0, customform1.width(), customform1.height());
  img1->setScaledContents(true);
  // A child added to a window already on screen stays hidden until it is shown itself.
  img1->show();
  return *img1;
}

std::optional<QString> LoadPicture(QLabel& img1, const QString& path) {
  QImageReader reader(path);
  const QImage picture = reader.read();
  if (picture.isNull()) return reader.errorString();
  img1.setPixmap(QPixmap::fromImage(picture));
  return std::nullopt;
}

}  // namespace yanzhou::ui
