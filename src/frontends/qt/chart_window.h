// ChartWindow: the modeless history window over a ChartSource: the chart,
// a choice of span (at first everything since the start, until there is
// more than 30 minutes of it, then the last 30 minutes; minutes, hours,
// days or weeks), "Zoom In" and "Zoom Out" (as the mouse wheel over the
// chart: half or twice the span shown), "Export CSV...",
// which asks for a file and writes ChartSource::Csv() to it, and "Close"
// (also Escape and Ctrl+W). Refresh() redraws from the source (the desktop
// calls it after every handler).
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QPushButton;

namespace quorvik {

class ChartSource;
class ChartView;

class ChartWindow : public QWidget {
 public:
  ChartWindow(ChartSource& source, QWidget* parent);

  ChartSource& source() const { return source_; }
  ChartView& view() const { return *view_; }
  QPushButton* exportButton() const { return export_; }
  QPushButton* closeButton() const { return close_; }
  QPushButton* zoomInButton() const { return zoomIn_; }
  QPushButton* zoomOutButton() const { return zoomOut_; }
  QComboBox* spanBox() const { return span_; }
  void Refresh();
  // Writes the source's CSV to `path`. Empty on success; otherwise the
  // system's reason (and nothing is left behind half-written).
  QString ExportTo(const QString& path) const;

 private:
  void ExportClicked();

  ChartSource& source_;
  ChartView* view_;
  QComboBox* span_;
  QPushButton* zoomIn_;
  QPushButton* zoomOut_;
  QPushButton* export_;
  QPushButton* close_;
};

}  // namespace quorvik
