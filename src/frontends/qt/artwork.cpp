#include "frontends/qt/artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

// The resource file lives in a static library: naming its initializer here
// keeps the linker from dropping it.
static void InitArtworkResources() {
  Q_INIT_RESOURCE(quorvik);
}

namespace quorvik {
namespace {

QString ResourcePath(const std::string& name) {
  static const bool initialised = (InitArtworkResources(), true);
  (void)initialised;
  return QStringLiteral(":/quorvik/") + QString::fromStdString(name) + QStringLiteral(".svg");
}

}  // namespace

QSize ArtworkSize(const std::string& name) {
  QSvgRenderer renderer(ResourcePath(name));
  return renderer.isValid() ? renderer.defaultSize() : QSize();
}

QPixmap ArtworkPixmap(const std::string& name, QSize size) {
  QSvgRenderer renderer(ResourcePath(name));
  if (!renderer.isValid()) return {};
  if (size.isEmpty()) size = renderer.defaultSize();
  const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(ArtworkPixmap("icon", {side, side}));
  return icon;
}

}  // namespace quorvik
