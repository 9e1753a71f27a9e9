// Artwork: the program's pictures ("icon", "general_top", "general_strip"),
// drawn from the SVG sources under resources/ that are compiled into the
// program. A form's picture control names one of them.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <memory>
#include <string>

class QSvgRenderer;

namespace quorvik {

// The picture drawn at `size` (its own size when empty), sharp on high-DPI
// screens. A null pixmap when there is no picture of that name.
QPixmap ArtworkPixmap(const std::string& name, QSize size = {});
// The picture's own size; empty when there is none.
QSize ArtworkSize(const std::string& name);
// The program icon at the sizes window managers ask for.
QIcon ProgramIcon();

// A picture control: the artwork drawn as large as its cell allows, keeping
// its proportions, centred; never asked to be smaller than its own size.
class ArtworkView : public QWidget {
 public:
  ArtworkView(const std::string& name, QWidget* parent);
  ~ArtworkView() override;
  bool valid() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<QSvgRenderer> renderer_;
};

}  // namespace quorvik
