// Draws the three pictures the program ships with. Everything is computed from fixed numbers,
// so running it again gives the same pictures (given the same CJK font for the icon).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// A small fixed-seed generator, so that the grain is the same on every run.
class Noise {
 public:
  // The seed must not be 0: shifts and exclusive ors would keep the state at 0 for ever.
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2 to the 32nd keeps the result below 1; from state 1 the next state is 270369,
    // giving about 0.000063.
    return static_cast<double>(state_) / 4294967296.0;
  }

 private:
  std::uint32_t state_;
};

// 64 × 64, the character 密 in green on a transparent ground.
QImage Icon() {
  QImage image(64, 64, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the ground has to be cleared before drawing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(58);
  font.setWeight(QFont::Bold);
  painter.setFont(font);
  painter.setPen(QColor(0x1e, 0x8c, 0x3a));
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("密"));
  return image;
}

// 658 × 439, pale wood grain: long wavy fibres along the width, a knot, and fine noise.
QImage Background() {
  QImage image(658, 439, QImage::Format_RGB32);
  Noise noise(20240517);
  std::vector<double> fibre(image.height());
  // One value per row, used along its whole width, makes streaks; the noise drawn per pixel later
  // adds speckle. The order of draws decides the picture.
  for (double& value : fibre) value = noise.Next();
  const double pi = std::numbers::pi;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const double knotX = x - 430.0;
      // Stretching the vertical distance flattens the knot: its bulge falls to about 37% at 95
      // pixels across but at 43 down.
      const double knotY = (y - 250.0) * 2.2;
      const double knot = 60.0 * std::exp(-(knotX * knotX + knotY * knotY) / 9000.0);
      const double wave = y + 9.0 * std::sin(x / 97.0) + 4.0 * std::sin(x / 31.0 + y / 53.0) + knot;
      // One ring per 15 units of wave, since the sine's argument then grows by 2 pi.
      const double rings = 0.5 + 0.5 * std::sin(wave / 7.5 * pi);
      const double grain = fibre[static_cast<std::size_t>(y)] * 0.35 + noise.Next() * 0.15;
      // Below 0.75 + 0.35 + 0.15 = 1.25, so red stays at 209 or above, green at 188 and blue at
      // 151, within a byte.
      const double shade = 0.75 * rings + grain;
      const int red = 236 - static_cast<int>(shade * 22);
      const int green = 220 - static_cast<int>(shade * 26);
      const int blue = 188 - static_cast<int>(shade * 30);
      image.setPixel(x, y, qRgb(red, green, blue));
    }
  }
  return image;
}

// 320 × 240, the sample picture: a boat on water under an evening sky.
QImage SamplePicture() {
  QImage image(320, 240, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 150);
  sky.setColorAt(0, QColor(0x2b, 0x4a, 0x7d));
  sky.setColorAt(1, QColor(0xf2, 0xb3, 0x78));
  // Sky fills rows 0 to 149 and water 150 to 239, so no undefined pixel is left.
  painter.fillRect(0, 0, 320, 150, sky);
  painter.setBrush(QColor(0xfb, 0xe3, 0x8c));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(235, 110), 26, 26);
  QLinearGradient water(0, 150, 0, 240);
  water.setColorAt(0, QColor(0x3d, 0x6f, 0x8f));
  water.setColorAt(1, QColor(0x1c, 0x33, 0x4a));
  painter.fillRect(0, 150, 320, 90, water);
  QPainterPath hull;
  hull.moveTo(90, 165);
  hull.lineTo(200, 165);
  hull.quadTo(185, 188, 150, 190);
  hull.lineTo(115, 190);
  // Ends at the starting point, which closes the outline.
  hull.quadTo(100, 185, 90, 165);
  painter.setBrush(QColor(0x3a, 0x22, 0x14));
  painter.drawPath(hull);
  painter.setBrush(QColor(0xef, 0xe6, 0xd2));
  painter.drawPolygon(QPolygonF({QPointF(145, 160), QPointF(145, 95), QPointF(185, 160)}));
  painter.setPen(QPen(QColor(0xef, 0xe6, 0xd2, 90), 2));
  for (int row = 0; row < 6; ++row) {
    const int y = 196 + row * 7;
    // Lines shorten by 11 pixels a row, from 70..220 at y 196 to 100..195 at y 231, inside the
    // picture.
    painter.drawLine(70 + row * 6, y, 220 - row * 5, y);
  }
  return image;
}

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
  if (image.save(path, format, quality)) return true;
  QTextStream(stderr) << "cannot write " << path << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a QGuiApplication, so it exists before Icon draws its text.
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    QTextStream(stderr) << "usage: make_images REPOSITORY\n";
    return 2;
  }
  const QDir repository(QString::fromLocal8Bit(argv[1]));
  repository.mkpath(QStringLiteral("assets"));
  repository.mkpath(QStringLiteral("picture"));
  // The first picture that cannot be written stops the rest; those already saved stay.
  const bool saved =
      Save(Icon(), repository.filePath(QStringLiteral("assets/icon.png")), "PNG") &&
      Save(Background(), repository.filePath(QStringLiteral("assets/background.jpg")), "JPEG",
           88) &&
      Save(SamplePicture(), repository.filePath(QStringLiteral("picture/hy.bmp")), "BMP");
  return saved ? 0 : 1;
}
