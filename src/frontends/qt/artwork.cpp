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

ArtworkView::ArtworkView(const std::string& name, QWidget* parent)
    : QWidget(parent), renderer_(std::make_unique<QSvgRenderer>(ResourcePath(name))) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

ArtworkView::~ArtworkView() = default;

bool ArtworkView::valid() const {
  return renderer_->isValid();
}

QSize ArtworkView::sizeHint() const {
  return valid() ? renderer_->defaultSize() : QSize(0, 0);
}

void ArtworkView::paintEvent(QPaintEvent*) {
  if (!valid()) return;
  const QSizeF own = renderer_->defaultSize();
  const QSizeF fitted = own.scaled(size(), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                      fitted);
  QPainter painter(this);
  renderer_->render(&painter, target);
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(ArtworkPixmap("icon", {side, side}));
  return icon;
}

}  // namespace quorvik
