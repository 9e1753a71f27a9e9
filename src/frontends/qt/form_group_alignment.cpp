// FormRenderer's alignment of group boxes that stand side by side or one
// above the other (form_renderer.h tells the rule).
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "frontends/qt/form_renderer.h"
#include "ui/dialog.h"

namespace quorvik {

namespace {

// The widest item that sits in column `col` of the grid alone (spans
// excluded: they do not say how wide one column must be).
int ColumnWidth(QGridLayout& grid, int col) {
  int width = 0;
  for (int i = 0; i < grid.count(); ++i) {
    int row = 0, column = 0, rowSpan = 0, colSpan = 0;
    grid.getItemPosition(i, &row, &column, &rowSpan, &colSpan);
    if (column == col && colSpan == 1) {
      width = std::max(width, grid.itemAt(i)->sizeHint().width());
    }
  }
  return width;
}

// Whether column `col` holds an edit box or an address's boxes.
bool HoldsValueBoxes(QGridLayout& grid, int col) {
  for (int i = 0; i < grid.count(); ++i) {
    int row = 0, column = 0, rowSpan = 0, colSpan = 0;
    grid.getItemPosition(i, &row, &column, &rowSpan, &colSpan);
    QWidget* w = grid.itemAt(i)->widget();
    if (column == col && w && (qobject_cast<QLineEdit*>(w) || w->findChild<QLineEdit*>())) {
      return true;
    }
  }
  return false;
}

}  // namespace

void FormRenderer::AlignGroups() {
  struct Placed {
    const GroupBox* group;
    QGroupBox* box;
    QGridLayout* grid;
  };
  std::vector<Placed> single;  // groups that take one column of the form
  for (const GroupBox& g : dialog_.form().groups()) {
    auto* box = findChild<QGroupBox*>(QString::fromStdString(g.id), Qt::FindDirectChildrenOnly);
    auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    if (grid && g.colSpan == 1) single.push_back({&g, box, grid});
  }
  // Groups of one shape in one row or column of the form: the same inner
  // column widths (a pass per shared row or column; shapes repeat rarely
  // enough that two passes settle every case here).
  for (int pass = 0; pass < 2; ++pass) {
    for (const Placed& a : single) {
      std::vector<const Placed*> peers;
      for (const Placed& b : single) {
        const bool lined = a.group->col == b.group->col || a.group->row == b.group->row;
        if (lined && a.grid->columnCount() == b.grid->columnCount()) peers.push_back(&b);
      }
      if (peers.size() < 2) continue;
      for (int col = 0; col < a.grid->columnCount(); ++col) {
        // Spare width goes to the value boxes only, alike in every peer, so
        // equal groups split it alike.
        bool values = false;
        for (const Placed* p : peers) values = values || HoldsValueBoxes(*p->grid, col);
        for (const Placed* p : peers) p->grid->setColumnStretch(col, values ? 1 : 0);
        int width = 0;
        for (const Placed* p : peers) {
          width = std::max({width, ColumnWidth(*p->grid, col), p->grid->columnMinimumWidth(col)});
        }
        for (const Placed* p : peers) p->grid->setColumnMinimumWidth(col, width);
      }
    }
  }
  // The form's columns that hold groups: as wide as the widest such group.
  if (single.size() < 2) return;
  int width = 0;
  for (const Placed& p : single) {
    p.grid->invalidate();
    p.grid->activate();
    width = std::max(width, p.grid->totalSizeHint().width());
  }
  auto* layout = qobject_cast<QGridLayout*>(this->layout());
  for (const Placed& p : single) {
    layout->setColumnMinimumWidth(p.group->col, width);
    layout->setColumnStretch(p.group->col, 1);
  }
  // The groups' columns take the spare width between them, alike.
  layout->setColumnStretch(layout->columnCount() - 1, 0);
}

}  // namespace quorvik
