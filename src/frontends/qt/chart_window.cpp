#include "frontends/qt/chart_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QVBoxLayout>

#include "frontends/qt/artwork.h"
#include "frontends/qt/chart_view.h"
#include "ui/chart.h"

namespace quorvik {
namespace {

struct Span {
  const char* text;
  std::int64_t ms;
};
constexpr Span kSpans[] = {
    {"Since start (up to 30 minutes)", ChartView::kFitSpanMs},
    {"Last 5 minutes", 5 * 60'000},
    {"Last 30 minutes", ChartView::kDefaultSpanMs},
    {"Last 2 hours", 120 * 60'000},
    {"Last 6 hours", 6 * 3'600'000},
    {"Last day", 24 * 3'600'000},
    {"Last week", 7 * 24 * 3'600'000LL},
    {"Last 30 days", 30 * 24 * 3'600'000LL},
    {"Everything", 0},
};

}  // namespace

ChartWindow::ChartWindow(ChartSource& source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(source) {
  setWindowIcon(ProgramIcon());
  auto* layout = new QVBoxLayout(this);
  view_ = new ChartView(source, this);
  layout->addWidget(view_, 1);

  auto* bar = new QHBoxLayout;
  auto* spanLabel = new QLabel(QStringLiteral("Show:"), this);
  span_ = new QComboBox(this);
  for (const Span& s : kSpans) span_->addItem(QString::fromLatin1(s.text), qint64(s.ms));
  span_->setCurrentIndex(0);
  spanLabel->setBuddy(span_);
  connect(span_, &QComboBox::currentIndexChanged, this,
          [this](int index) { view_->SetSpanMs(span_->itemData(index).toLongLong()); });
  zoomIn_ = new QPushButton(QStringLiteral("Zoom In"), this);
  zoomOut_ = new QPushButton(QStringLiteral("Zoom Out"), this);
  connect(zoomIn_, &QPushButton::clicked, this, [this] { view_->ZoomBy(0.5); });
  connect(zoomOut_, &QPushButton::clicked, this, [this] { view_->ZoomBy(2.0); });
  export_ = new QPushButton(QStringLiteral("Export CSV..."), this);
  connect(export_, &QPushButton::clicked, this, [this] { ExportClicked(); });
  bar->addWidget(spanLabel);
  bar->addWidget(span_);
  bar->addWidget(zoomIn_);
  bar->addWidget(zoomOut_);
  bar->addStretch(1);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  bar->addWidget(export_);
  bar->addWidget(close_);
  layout->addLayout(bar);
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  Refresh();
}

void ChartWindow::Refresh() {
  const QString title = QString::fromStdString(source_.Title());
  if (windowTitle() != title) setWindowTitle(title);
  view_->update();
}

QString ChartWindow::ExportTo(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const std::string csv = source_.Csv();
  if (file.write(csv.data(), qint64(csv.size())) != qint64(csv.size())) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

void ChartWindow::ExportClicked() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Export CSV"), QDir::home().filePath(QStringLiteral("dsl-history.csv")),
      QStringLiteral("CSV files (*.csv);;All files (*)"));
  if (path.isEmpty()) return;
  if (const QString reason = ExportTo(path); !reason.isEmpty()) {
    QMessageBox::warning(
        this, QStringLiteral("Export CSV"),
        QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
  }
}

}  // namespace quorvik
