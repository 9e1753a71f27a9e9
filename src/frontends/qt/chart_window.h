// ChartWindow: the modeless history window over a ChartSource: the chart,
// a choice of span (the last 30 minutes at first), and "Export CSV...",
// which asks for a file and writes ChartSource::Csv() to it. Refresh()
// redraws from the source (the desktop calls it after every handler).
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
  void Refresh();
  // Writes the source's CSV to `path`; false (and nothing left behind
  // half-written) when that fails.
  bool ExportTo(const QString& path) const;

 private:
  void ExportClicked();

  ChartSource& source_;
  ChartView* view_;
  QComboBox* span_;
  QPushButton* export_;
};

}  // namespace quorvik
