#include "frontends/qt/chart_view.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "ui/chart.h"

namespace quorvik {
namespace {

constexpr int kAxisWidth = 60;
constexpr int kPad = 10;
constexpr std::int64_t kShortestSpanMs = 10'000;
const QColor kLineDownColour(0xb0, 0x20, 0x20);

const std::array<QColor, 8> kColours = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                        QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
                                        QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                        QColor(0x17, 0xbe, 0xcf), QColor(0x7f, 0x7f, 0x7f)};

QString FormatValue(double value, double step) {
  const int decimals = step >= 1 ? 0 : std::min(3, int(std::ceil(-std::log10(step))));
  return QString::number(value, 'f', decimals);
}

struct UnitAxis {
  std::string unit;
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
  AxisScale scale;
};

}  // namespace

AxisScale NiceScale(double min, double max, int targetTicks) {
  if (!(min <= max)) min = max = 0;
  min = std::min(min, 0.0);
  max = std::max(max, 0.0);
  if (max - min < 1e-9) max = min + 1;
  const double raw = (max - min) / std::max(1, targetTicks);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= raw) break;
  }
  return {std::floor(min / step) * step, std::ceil(max / step) * step, step};
}

std::int64_t TimeStepMs(std::int64_t spanMs, int targetTicks) {
  static constexpr std::int64_t kSteps[] = {1'000,
                                            2'000,
                                            5'000,
                                            10'000,
                                            30'000,
                                            60'000,
                                            120'000,
                                            300'000,
                                            600'000,
                                            900'000,
                                            1'800'000,
                                            3'600'000,
                                            7'200'000,
                                            21'600'000,
                                            43'200'000,
                                            86'400'000,
                                            2 * 86'400'000LL,
                                            7 * 86'400'000LL,
                                            14 * 86'400'000LL,
                                            28 * 86'400'000LL};
  for (std::int64_t step : kSteps) {
    if (spanMs / step <= targetTicks) return step;
  }
  return kSteps[std::size(kSteps) - 1];
}

ChartView::ChartView(const ChartSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
  setMinimumSize(480, 280);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

std::int64_t ShownStartMs(std::int64_t first, std::int64_t last, std::int64_t spanMs) {
  if (spanMs == ChartView::kFitSpanMs) {
    spanMs = last - first > ChartView::kDefaultSpanMs ? ChartView::kDefaultSpanMs : 0;
  }
  std::int64_t start = spanMs > 0 ? last - spanMs : first;
  if (last - start < kShortestSpanMs) start = last - kShortestSpanMs;
  return start;
}

void ChartView::SetSpanMs(std::int64_t spanMs) {
  spanMs_ = spanMs;
  update();
}

namespace {

// The points drawn per series at most: a long history is thinned to about
// two per pixel column.
std::size_t MaxPoints(int width) {
  return static_cast<std::size_t>(std::max(400, 2 * width));
}

QString NoticeFor(const ChartSource& source, const std::vector<ChartSeries>& series,
                  std::int64_t start) {
  for (const ChartSeries& s : series) {
    for (const ChartPoint& p : s.points) {
      if (!p.gap && p.unixMs >= start && p.value != 0) return {};
    }
  }
  return QString::fromStdString(source.NothingToShow());
}

}  // namespace

QString ChartView::Notice() const {
  const auto extent = source_.Extent();
  if (!extent) return QStringLiteral("No samples yet");
  const std::int64_t start = ShownStartMs(extent->first, extent->second, spanMs_);
  return NoticeFor(source_, source_.SeriesBetween(start, extent->second, MaxPoints(width())),
                   start);
}

std::int64_t ChartView::ShownSpanMs() const {
  const auto extent = source_.Extent();
  if (!extent) return kShortestSpanMs;
  return extent->second - ShownStartMs(extent->first, extent->second, spanMs_);
}

void ChartView::ZoomBy(double factor) {
  const auto extent = source_.Extent();
  if (!extent) return;
  const std::int64_t whole = std::max(kShortestSpanMs, extent->second - extent->first);
  const double wanted = double(ShownSpanMs()) * factor;
  if (wanted >= double(whole)) {
    SetSpanMs(0);
    return;
  }
  SetSpanMs(std::max(kShortestSpanMs, std::int64_t(wanted)));
}

void ChartView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  ZoomBy(delta > 0 ? 0.5 : 2.0);
  event->accept();
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm = painter.fontMetrics();
  const auto notice = [&](const QString& text) {
    painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text);
  };
  const auto extent = source_.Extent();
  if (!extent) {
    notice(QStringLiteral("No samples yet"));
    return;
  }
  // Time span: it ends at the newest sample.
  const std::int64_t end = extent->second;
  const std::int64_t start = ShownStartMs(extent->first, extent->second, spanMs_);
  const std::vector<ChartSeries> series = source_.SeriesBetween(start, end, MaxPoints(width()));
  if (const QString text = NoticeFor(source_, series, start); !text.isEmpty()) {
    notice(text);
    return;
  }

  // One axis per unit, in order of first appearance.
  std::vector<UnitAxis> axes;
  std::vector<int> axisOf;
  for (const ChartSeries& s : series) {
    auto it =
        std::find_if(axes.begin(), axes.end(), [&](const UnitAxis& a) { return a.unit == s.unit; });
    if (it == axes.end()) {
      it = axes.insert(axes.end(), UnitAxis());
      it->unit = s.unit;
    }
    axisOf.push_back(int(it - axes.begin()));
    for (const ChartPoint& p : s.points) {
      if (p.gap || p.unixMs < start || p.unixMs > end) continue;
      it->min = std::min(it->min, p.value);
      it->max = std::max(it->max, p.value);
    }
  }
  for (UnitAxis& a : axes) a.scale = NiceScale(a.min, a.max);

  // Legend rows on top.
  int legendX = kPad, legendY = kPad;
  const int lineHeight = fm.height() + 4;
  struct LegendItem {
    int x, y;
    QString text;
    QColor colour;
  };
  std::vector<LegendItem> legend;
  for (std::size_t i = 0; i < series.size(); ++i) {
    QString text = QString::fromStdString(series[i].name);
    if (!series[i].unit.empty())
      text += QStringLiteral(" (%1)").arg(QString::fromStdString(series[i].unit));
    const int width = 18 + fm.horizontalAdvance(text) + 16;
    if (legendX + width > this->width() - kPad && legendX > kPad) {
      legendX = kPad;
      legendY += lineHeight;
    }
    legend.push_back({legendX, legendY, text, kColours[i % kColours.size()]});
    legendX += width;
  }
  const int leftAxes = int(axes.size() + 1) / 2, rightAxes = int(axes.size()) / 2;
  const int top = legendY + lineHeight + fm.height() + 6;
  const int right = width() - kPad - (rightAxes > 0 ? rightAxes * kAxisWidth : 2 * kPad);
  const QRect area(QPoint(kPad + leftAxes * kAxisWidth, top),
                   QPoint(right, height() - kPad - fm.height() - 8));
  if (area.width() < 40 || area.height() < 40) return;

  for (const LegendItem& item : legend) {
    painter.fillRect(item.x, item.y + lineHeight / 2 - 2, 14, 4, item.colour);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(item.x + 18, item.y + fm.ascent() + 2, item.text);
  }

  const QColor gridColour(0xe4, 0xe4, 0xe4);
  const QColor axisColour(0x60, 0x60, 0x60);
  auto xOf = [&](std::int64_t ms) {
    return area.left() + double(ms - start) / double(end - start) * area.width();
  };

  // Time axis and vertical grid.
  const std::int64_t step = TimeStepMs(end - start);
  const QString timeFormat = step >= 86'400'000         ? QStringLiteral("d MMM")
                             : end - start > 86'400'000 ? QStringLiteral("d MMM HH:mm")
                             : step < 60'000            ? QStringLiteral("HH:mm:ss")
                                                        : QStringLiteral("HH:mm");
  for (std::int64_t t = (start / step + 1) * step; t <= end; t += step) {
    const double x = xOf(t);
    painter.setPen(gridColour);
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    painter.setPen(axisColour);
    const QString label = QDateTime::fromMSecsSinceEpoch(t).toString(timeFormat);
    painter.drawText(QRectF(x - 40, area.bottom() + 4, 80, fm.height()), Qt::AlignHCenter, label);
  }

  // Value axes, with the first unit's grid lines.
  for (std::size_t i = 0; i < axes.size(); ++i) {
    const UnitAxis& a = axes[i];
    const bool left = i % 2 == 0;
    const int slot = int(i / 2);
    const int x = left ? area.left() - slot * kAxisWidth : area.right() + slot * kAxisWidth;
    painter.setPen(axisColour);
    painter.drawLine(x, area.top(), x, area.bottom());
    const int ticks = int(std::lround((a.scale.hi - a.scale.lo) / a.scale.step));
    for (int k = 0; k <= ticks; ++k) {
      const double v = a.scale.lo + k * a.scale.step;
      const double y = area.bottom() - (v - a.scale.lo) / (a.scale.hi - a.scale.lo) * area.height();
      if (i == 0 && k > 0) {
        painter.setPen(gridColour);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(axisColour);
      }
      painter.drawLine(QPointF(x + (left ? -4 : 0), y), QPointF(x + (left ? 0 : 4), y));
      const QRectF box(left ? x - kAxisWidth + 2 : x + 6, y - fm.height() / 2.0, kAxisWidth - 10,
                       fm.height());
      painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       FormatValue(v, a.scale.step));
    }
    const QRectF unitBox(left ? x - kAxisWidth + 2 : x + 2, area.top() - fm.height() - 4,
                         kAxisWidth - 4, fm.height());
    painter.drawText(unitBox, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom,
                     QString::fromStdString(a.unit));
  }
  painter.setPen(axisColour);
  painter.drawLine(area.bottomLeft(), area.bottomRight());

  // The series.
  painter.setClipRect(area.adjusted(-3, -3, 3, 3));
  for (std::size_t i = 0; i < series.size(); ++i) {
    const AxisScale& scale = axes[axisOf[i]].scale;
    auto yOf = [&](double v) {
      return area.bottom() - (v - scale.lo) / (scale.hi - scale.lo) * area.height();
    };
    QPainterPath path;
    std::vector<QPointF> dots;
    bool broken = true;  // the next reading starts a new stretch of line
    for (const ChartPoint& p : series[i].points) {
      if (p.gap) {
        broken = true;
        continue;
      }
      if (p.unixMs < start || p.unixMs > end) continue;
      const QPointF point(xOf(p.unixMs), yOf(p.value));
      if (broken)
        path.moveTo(point);
      else
        path.lineTo(point);
      broken = false;
      dots.push_back(point);
    }
    const QColor colour = kColours[i % kColours.size()];
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (dots.size() < 60) {
      painter.setBrush(colour);
      for (const QPointF& d : dots) painter.drawEllipse(d, 2.5, 2.5);
    }
  }

  // The moments the line went down, each a dashed mark across the chart.
  QPen downPen(kLineDownColour, 1, Qt::DashLine);
  painter.setPen(downPen);
  painter.setBrush(Qt::NoBrush);
  for (std::int64_t t : source_.DownMoments(start, end)) {
    const double x = xOf(t);
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  }
}

}  // namespace quorvik
