// quorvik_render_icon: draws an SVG into a square PNG at build time, for the
// fixed-size icons the desktop's icon theme wants beside the scalable one.
//   quorvik_render_icon IN.svg SIZE OUT.png
// The picture is scaled to fill the square; transparent parts stay
// transparent. Exits 1 when the SVG cannot be read or the PNG written.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quorvik_render_icon IN.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "quorvik_render_icon: SIZE must be 1..1024, not %s\n", argv[2]);
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "quorvik_render_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
  }
  if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "quorvik_render_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
