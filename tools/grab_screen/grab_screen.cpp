// Saves what the screen shows, optionally cut to a rectangle: grab_screen FILE [X Y W H].
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <cstdlib>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2 && argc != 6) {
    QTextStream(stderr) << "usage: grab_screen FILE [X Y WIDTH HEIGHT]\n";
    return 2;
  }
  QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  if (argc == 6) {
    const QRect part(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                     std::atoi(argv[5]));
    screen = screen.copy(part);
  }
  return screen.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
