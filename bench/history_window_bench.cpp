// The History window opening a long history: a history file of 90 days of
// 3 s samples (2,592,000 rows, with the line down for a minute every
// day), loaded by the page's LineHistory as the window opens, and the
// window's first paint (offscreen), each timed; and the memory the loaded
// history holds. Goal: open and paint under 1 s. --quick: 3 days.
//
//   build/default/bin/quorvik_history_window_bench [--quick]
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "frontends/qt/chart_view.h"
#include "frontends/qt/chart_window.h"
#include "monitor/history_file.h"
#include "monitor/line_history.h"

namespace {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvik-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvik;
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int days = quick ? 3 : 90;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
  QApplication app(argc, argv);

  ScratchDir dir;
  const auto file = dir.path() / "line-history.csv";
  const std::int64_t end = LineHistory::SystemWallClock();
  const std::int64_t start = end - std::int64_t(days) * HistoryFile::kDayMs + 3000;
  {
    std::ofstream out(file, std::ios::binary);
    out << kLineCsvHeader << "\r\n";
    std::string rows;
    rows.reserve(1 << 22);
    std::uint64_t n = 0;
    for (std::int64_t t = start; t <= end; t += 3000, ++n) {
      const bool down = (t / 1000) % 86400 < 60;
      LineSample s{t,
                   !down,
                   down ? 0.0 : 7488 + double(n % 5) * 32,
                   down ? 0.0 : 832,
                   std::nullopt,
                   std::nullopt};
      if (!down) {
        s.downNoiseMargin = 12 + double(n % 9) / 10;
        s.upNoiseMargin = 15.5;
      }
      rows += LineCsvRow(s);
      rows += "\r\n";
      if (rows.size() > (1 << 22) - 256) {
        out << rows;
        rows.clear();
      }
    }
    out << rows;
  }
  const auto bytes = std::filesystem::file_size(file);
  const long rssBefore = ResidentKb();

  const auto opening = std::chrono::steady_clock::now();
  LineHistory history;
  history.KeepInFile(file);
  (void)history.Extent();  // the load, as the window's first look does it
  const double loadMs = MsSince(opening);
  ChartWindow window(history, nullptr);
  window.resize(900, 500);
  window.view().SetSpanMs(0);  // everything
  const auto painting = std::chrono::steady_clock::now();
  const QImage first = window.view().grab().toImage();
  const double paintMs = MsSince(painting);
  const double openMs = MsSince(opening);
  const auto again = std::chrono::steady_clock::now();
  const QImage second = window.view().grab().toImage();
  const double repaintMs = MsSince(again);
  window.view().SetSpanMs(24 * 3'600'000);
  const auto dayStart = std::chrono::steady_clock::now();
  const QImage day = window.view().grab().toImage();
  const double dayMs = MsSince(dayStart);
  const long rssAfter = ResidentKb();

  std::printf("days=%d samples=%zu skipped=%zu file_mb=%.1f\n", days, history.samples().size(),
              history.skippedLines(), double(bytes) / 1e6);
  std::printf("open_ms=%.0f (goal < 1000): load_ms=%.0f first_paint_ms=%.0f\n", openMs, loadMs,
              paintMs);
  std::printf("repaint_all_ms=%.0f repaint_last_day_ms=%.0f history_rss_kb=%ld\n", repaintMs, dayMs,
              rssAfter - rssBefore);
  return first.isNull() || second.isNull() || day.isNull() ? 1 : 0;
}
