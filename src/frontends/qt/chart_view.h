// ChartView: draws a ChartSource with QPainter: a time axis along the
// bottom (local time), one value axis per unit (the first on the left, the
// second on the right, further ones outside those), a legend of the series
// on top, and each series as a line over the chosen time span, which ends at
// the newest sample. The source is read afresh on every paint, so update()
// is a refresh. Instead of empty axes it says "No samples yet" before the
// first sample, and the source's NothingToShow() text (the line history's
// "Line down") when no series has a value other than zero in the span.
// The moments the line went down (ChartSource::DownMoments) are dashed dark
// red marks across the chart. A long history is drawn thinned
// (ChartSource::SeriesBetween), about two points per pixel column. The
// mouse wheel zooms: each step halves or doubles the span shown, up to
// everything.
#pragma once

#include <QWidget>
#include <cstdint>

namespace quorvik {

class ChartSource;

// A value axis: from lo to hi in ticks of step (1, 2 or 5 times a power of
// ten), covering [min, max] and zero.
struct AxisScale {
  double lo = 0, hi = 1, step = 1;
};
AxisScale NiceScale(double min, double max, int targetTicks = 5);
// A round time step (1 s ... 1 day) giving about targetTicks ticks.
std::int64_t TimeStepMs(std::int64_t spanMs, int targetTicks = 6);
// The first time shown for samples from `first` to `last` (the span ends at
// the newest): spanMs > 0 shows that long, 0 everything, kFitSpanMs
// everything until the data covers more than the default span, then the
// default span.
std::int64_t ShownStartMs(std::int64_t first, std::int64_t last, std::int64_t spanMs);

class ChartView : public QWidget {
 public:
  static constexpr std::int64_t kDefaultSpanMs = 30 * 60 * 1000;
  static constexpr std::int64_t kFitSpanMs = -1;

  explicit ChartView(const ChartSource& source, QWidget* parent = nullptr);
  // The span shown, ending at the newest sample; 0 shows every sample
  // (at least ten seconds' worth).
  void SetSpanMs(std::int64_t spanMs);
  std::int64_t spanMs() const { return spanMs_; }
  // The span shown now, in ms (at least ten seconds).
  std::int64_t ShownSpanMs() const;
  // Shows factor times the span shown now (at least ten seconds; all the
  // samples when that covers them).
  void ZoomBy(double factor);
  // The text shown instead of the axes; empty when the chart draws them.
  QString Notice() const;
  QSize sizeHint() const override { return {720, 400}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  const ChartSource& source_;
  std::int64_t spanMs_ = kFitSpanMs;
};

}  // namespace quorvik
