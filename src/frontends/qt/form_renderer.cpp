#include "frontends/qt/form_renderer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <set>

#include "frontends/qt/address_boxes.h"
#include "frontends/qt/artwork.h"
#include "frontends/qt/ui_gate.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Static texts longer than this wrap instead of widening their window.
constexpr int kWrapLength = 72;
constexpr int kWrapWidth = 480;
constexpr int kButtonMinWidth = 88;
constexpr int kListVisibleRows = 6;

QValidator* DigitsValidator(QObject* parent) {
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

// Read-only value boxes look like the desktop's: the window's colour
// instead of the editable white.
void ShowAsReadOnly(QWidget* widget, bool readOnly) {
  QPalette palette = widget->palette();
  const QPalette standard = widget->style()->standardPalette();
  palette.setColor(QPalette::Base,
                   readOnly ? standard.color(QPalette::Window) : standard.color(QPalette::Base));
  widget->setPalette(palette);
}

// The cells a control takes across: a labelled one beside its label, two.
int ColumnsTaken(const Control& c) {
  const bool labelled = (c.kind == ControlKind::kEdit || c.kind == ControlKind::kAddress ||
                         c.kind == ControlKind::kList) &&
                        !c.label.empty();
  return c.col + c.colSpan + (labelled && !c.flags.labelAbove ? 1 : 0);
}

}  // namespace

struct FormRenderer::Binding {
  std::size_t index = 0;
  ControlKind kind = ControlKind::kText;
  QWidget* widget = nullptr;  // the control's cell
  QLabel* label = nullptr;    // its label cell, if any
  QLineEdit* edit = nullptr;
  QPlainTextEdit* multiline = nullptr;
  std::array<QLineEdit*, 4> boxes{};
  QAbstractButton* button = nullptr;
  QTreeWidget* list = nullptr;
  QLabel* text = nullptr;
  QProgressBar* progress = nullptr;
  std::vector<std::vector<std::string>> shownRows;
  bool readOnlyShown = false;
};

FormRenderer::FormRenderer(Dialog& dialog, UiGate& gate, QWidget* parent)
    : QWidget(parent), dialog_(dialog), gate_(gate) {
  Build();
  Sync();
  // With the texts in place (Sync gives the static texts theirs).
  AlignGroups();
}

FormRenderer::~FormRenderer() = default;

Control& FormRenderer::ControlAt(std::size_t index) const {
  return dialog_.form().controls()[index];
}

void FormRenderer::Build() {
  const Form& form = dialog_.form();
  auto* layout = new QGridLayout(this);
  std::map<std::string, int, std::less<>> columns;  // "" is the form's own grid
  int rows = 0;
  for (const GroupBox& g : form.groups()) {
    columns[""] = std::max(columns[""], g.col + g.colSpan);
    rows = std::max(rows, g.row + g.rowSpan);
  }
  for (const Control& c : form.controls()) {
    columns[c.group] = std::max(columns[c.group], ColumnsTaken(c));
    if (c.group.empty()) rows = std::max(rows, c.row + c.rowSpan + (c.flags.labelAbove ? 1 : 0));
  }
  const Grid top{this, layout, columns[""]};
  std::map<std::string, Grid, std::less<>> groups;
  for (const GroupBox& g : form.groups()) {
    auto* box = new QGroupBox(Q(g.caption), this);
    box->setObjectName(Q(g.id));
    layout->addWidget(box, g.row, g.col, g.rowSpan, g.colSpan);
    groups.emplace(g.id, Grid{box, new QGridLayout(box), columns[g.id]});
  }
  const auto& controls = form.controls();
  bindings_.reserve(controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    BuildControl(i, controls[i].group.empty() ? top : groups.at(controls[i].group));
  }
  const bool picturesOnly =
      !controls.empty() && std::all_of(controls.begin(), controls.end(), [](const Control& c) {
        return c.kind == ControlKind::kPicture && c.group.empty();
      });
  if (picturesOnly) {
    // A page of pictures is filled by them, each row in proportion to its
    // picture's height.
    for (const Control& c : controls) {
      layout->setRowStretch(c.row, std::max(1, ArtworkSize(c.picture).height()));
    }
  } else {
    // Spare space goes below and to the right, so a page smaller than its
    // sheet keeps its controls together at the top left; but a list on the
    // form itself takes it, growing with the window.
    const auto list = std::find_if(controls.begin(), controls.end(), [](const Control& c) {
      return c.kind == ControlKind::kList && c.group.empty();
    });
    if (list != controls.end()) {
      const int firstRow = list->row + (list->flags.labelAbove ? 1 : 0);
      for (int row = firstRow; row < firstRow + list->rowSpan; ++row) {
        layout->setRowStretch(row, 1);
      }
      // Across, its last column takes the room, so the controls beside
      // that column move out with the list's edge and labels stay by
      // their boxes.
      const int firstCol = list->col + (list->flags.labelAbove || list->label.empty() ? 0 : 1);
      layout->setColumnStretch(firstCol + list->colSpan - 1, 1);
    } else {
      layout->setRowStretch(rows, 1);
      layout->setColumnStretch(top.columns, 1);
    }
  }
  SetTabOrder();
}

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
    auto* box = findChild<QGroupBox*>(Q(g.id), Qt::FindDirectChildrenOnly);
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

QWidget* FormRenderer::GroupBoxOf(std::string_view id) const {
  return findChild<QGroupBox*>(QString::fromUtf8(id.data(), qsizetype(id.size())),
                               Qt::FindDirectChildrenOnly);
}

void FormRenderer::BuildControl(std::size_t index, const Grid& grid) {
  QWidget* host = grid.host;
  const Control& c = ControlAt(index);
  Binding& b = bindings_.emplace_back();
  b.index = index;
  b.kind = c.kind;
  const std::string id = c.id;
  const bool byDefault = c.kind == ControlKind::kButton && c.flags.defaultButton;
  auto click = [this, id, byDefault] {
    gate_.Run([this, id] { dialog_.Click(id); });
    if (byDefault && !dialog_.ended()) FocusMaskedForRetyping();
  };
  QWidget* cell = nullptr;
  switch (c.kind) {
    case ControlKind::kEdit:
      if (c.flags.multiline) {
        b.multiline = new QPlainTextEdit(host);
        b.multiline->setReadOnly(c.flags.readOnly);
        connect(b.multiline, &QPlainTextEdit::textChanged, this, [this, index] { Edited(index); });
        cell = b.multiline;
      } else {
        b.edit = new QLineEdit(host);
        if (c.flags.digits) b.edit->setValidator(DigitsValidator(b.edit));
        if (c.flags.masked) b.edit->setEchoMode(QLineEdit::Password);
        if (c.flags.centered) b.edit->setAlignment(Qt::AlignCenter);
        if (c.maxLength > 0) b.edit->setMaxLength(c.maxLength);
        connect(b.edit, &QLineEdit::textEdited, this, [this, index] { Edited(index); });
        cell = b.edit;
      }
      break;
    case ControlKind::kAddress: {
      auto* address = new AddressBoxes(host);
      address->SetEditedCallback([this, index] { Edited(index); });
      b.boxes = address->boxes();
      cell = address;
      break;
    }
    case ControlKind::kCheck:
      b.button = new QCheckBox(Q(c.label), host);
      break;
    case ControlKind::kRadio: {
      auto* radio = new QRadioButton(Q(c.label), host);
      radio->setAutoExclusive(false);
      radio->installEventFilter(this);
      b.button = radio;
      break;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(Q(c.label), host);
      button->setAutoDefault(false);
      button->setDefault(c.flags.defaultButton);
      button->setMinimumWidth(std::max(kButtonMinWidth, button->sizeHint().width()));
      b.button = button;
      break;
    }
    case ControlKind::kList: {
      b.list = new QTreeWidget(host);
      b.list->setColumnCount(static_cast<int>(c.columns.size()));
      QStringList headers;
      for (const auto& column : c.columns) headers << Q(column);
      b.list->setHeaderLabels(headers);
      b.list->setRootIsDecorated(false);
      b.list->setItemsExpandable(false);
      b.list->setUniformRowHeights(true);
      b.list->setAllColumnsShowFocus(true);
      b.list->setSelectionBehavior(QAbstractItemView::SelectRows);
      b.list->setSelectionMode(c.flags.multiSelect ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
      b.list->header()->setStretchLastSection(true);
      b.list->header()->setSectionsMovable(false);
      const int rowHeight = b.list->fontMetrics().height() + 6;
      b.list->setMinimumHeight(b.list->header()->sizeHint().height() +
                               rowHeight * kListVisibleRows * c.rowSpan + 4);
      connect(b.list, &QTreeWidget::itemSelectionChanged, this, [this, index] { Edited(index); });
      cell = b.list;
      break;
    }
    case ControlKind::kText:
      b.text = new QLabel(host);
      b.text->setTextFormat(Qt::PlainText);
      b.text->setTextInteractionFlags(Qt::TextSelectableByMouse);
      if (c.flags.multiline || static_cast<int>(c.text.size()) > kWrapLength) {
        // A wrapped text is as wide as its longest line, up to kWrapWidth.
        b.text->setWordWrap(true);
        int widest = 0;
        for (const QString& line : Q(c.text).split('\n')) {
          widest = std::max(widest, b.text->fontMetrics().horizontalAdvance(line));
        }
        b.text->setMinimumWidth(std::min(widest, kWrapWidth));
      }
      if (c.flags.centered) b.text->setAlignment(Qt::AlignCenter);
      if (c.flags.sunken) b.text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      cell = b.text;
      break;
    case ControlKind::kProgress:
      b.progress = new QProgressBar(host);
      b.progress->setTextVisible(false);
      b.progress->setMinimumWidth(320);
      cell = b.progress;
      break;
    case ControlKind::kPicture:
      cell = new ArtworkView(c.picture, host);
      break;
  }
  if (b.button) {
    connect(b.button, &QAbstractButton::clicked, this, click);
    cell = b.button;
  }
  b.widget = cell;
  Place(b, c, cell, grid);
}

void FormRenderer::Place(Binding& b, const Control& c, QWidget* box, const Grid& grid) {
  QGridLayout* layout = grid.layout;
  const bool labelled = (c.kind == ControlKind::kEdit || c.kind == ControlKind::kAddress ||
                         c.kind == ControlKind::kList) &&
                        !c.label.empty();
  if (c.kind == ControlKind::kButton) {
    // Push buttons keep their own width, as dialog buttons do; one that
    // spans its whole grid (a notice's OK) sits in the middle.
    const bool alone = c.col == 0 && c.colSpan >= grid.columns;
    // (An alignment in both directions also lets the button's row grow
    // when the window does: a row of fixed-height buttons alone could not.)
    layout->addWidget(box, c.row, c.col, c.rowSpan, c.colSpan,
                      (alone ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return;
  }
  if (!labelled) {
    layout->addWidget(box, c.row, c.col, c.rowSpan, c.colSpan);
    return;
  }
  b.label = new QLabel(grid.host);
  b.label->setText(Q(c.label));
  if (c.label.find('&') != std::string::npos) {
    b.label->setBuddy(b.edit ? static_cast<QWidget*>(b.edit) : box);
  } else {
    b.label->setTextFormat(Qt::PlainText);
  }
  if (c.flags.labelAbove) {
    layout->addWidget(b.label, c.row, c.col, 1, c.colSpan, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(box, c.row + 1, c.col, c.rowSpan, c.colSpan);
  } else {
    const Qt::Alignment vertical = c.kind == ControlKind::kList ? Qt::AlignTop : Qt::AlignVCenter;
    layout->addWidget(b.label, c.row, c.col, 1, 1, Qt::AlignLeft | vertical);
    layout->addWidget(box, c.row, c.col + 1, c.rowSpan, c.colSpan);
  }
}

void FormRenderer::SetTabOrder() {
  std::vector<QWidget*> chain;
  for (const Binding& b : bindings_) {
    if (b.kind == ControlKind::kAddress) {
      chain.insert(chain.end(), b.boxes.begin(), b.boxes.end());
    } else if (b.edit || b.multiline || b.button || b.list) {
      chain.push_back(b.widget);
    }
  }
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void FormRenderer::Edited(std::size_t index) {
  if (syncing_) return;
  // One binding per control, in template order.
  Binding& b = bindings_[index];
  Control& c = ControlAt(index);
  if (b.edit) {
    c.text = b.edit->text().toStdString();
  } else if (b.multiline) {
    const std::string text = b.multiline->toPlainText().toStdString();
    if (text == c.text) return;
    c.text = text;
  } else if (b.kind == ControlKind::kAddress) {
    for (int i = 0; i < 4; ++i) c.boxes[i] = b.boxes[i]->text().toStdString();
  } else if (b.list) {
    std::set<int> selected;
    for (const QModelIndex& row : b.list->selectionModel()->selectedRows()) {
      selected.insert(row.row());
    }
    if (selected == c.selected) return;
    c.selected = std::move(selected);
  }
  if (c.onChange) {
    gate_.Run([&c] {
      if (c.onChange) c.onChange();
    });
  }
}

void FormRenderer::Sync() {
  syncing_ = true;
  for (Binding& b : bindings_) SyncOne(b);
  SyncRadioTabStops();
  syncing_ = false;
}

namespace {

bool Usable(const QWidget* w) {
  return w->isEnabled() && !w->isHidden();
}

}  // namespace

void FormRenderer::SyncRadioTabStops() {
  std::map<std::string, const Binding*, std::less<>> stops;  // radio group -> its stop
  for (const Binding& b : bindings_) {
    if (b.kind != ControlKind::kRadio || !Usable(b.button)) continue;
    const Control& c = ControlAt(b.index);
    auto [it, first] = stops.emplace(c.radioGroup, &b);
    if (!first && c.checked && !ControlAt(it->second->index).checked) it->second = &b;
  }
  for (const Binding& b : bindings_) {
    if (b.kind != ControlKind::kRadio) continue;
    auto it = stops.find(ControlAt(b.index).radioGroup);
    const Qt::FocusPolicy policy =
        it != stops.end() && it->second == &b ? Qt::StrongFocus : Qt::ClickFocus;
    if (b.button->focusPolicy() != policy) b.button->setFocusPolicy(policy);
  }
}

void FormRenderer::StepRadio(std::size_t index, bool forward) {
  const std::string& group = ControlAt(index).radioGroup;
  std::vector<const Binding*> members;
  std::size_t at = 0;
  for (const Binding& b : bindings_) {
    if (b.kind != ControlKind::kRadio || ControlAt(b.index).radioGroup != group) continue;
    if (b.index == index) at = members.size();
    members.push_back(&b);
  }
  for (std::size_t step = 1; step < members.size(); ++step) {
    const std::size_t next = (at + (forward ? step : members.size() - step)) % members.size();
    QAbstractButton* button = members[next]->button;
    if (!Usable(button)) continue;
    button->setFocus(Qt::TabFocusReason);
    button->click();
    return;
  }
}

bool FormRenderer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  const bool forward = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
  const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left;
  if (!forward && !back) return false;
  for (const Binding& b : bindings_) {
    if (b.kind == ControlKind::kRadio && b.button == watched) {
      StepRadio(b.index, forward);
      return true;
    }
  }
  return false;
}

void FormRenderer::SyncOne(Binding& b) {
  const Control& c = ControlAt(b.index);
  // A disabled push button with nothing to do (About's "Update") could only
  // puzzle: it is not shown.
  const bool idle = c.kind == ControlKind::kButton && !c.enabled && !c.onClick;
  const bool hidden = c.flags.hidden || idle;
  if (b.widget->isHidden() != hidden) b.widget->setHidden(hidden);
  if (b.label && b.label->isHidden() != hidden) b.label->setHidden(hidden);
  if (b.widget->isEnabled() != c.enabled) b.widget->setEnabled(c.enabled);
  if (b.label && b.label->isEnabled() != c.enabled) b.label->setEnabled(c.enabled);
  const QString label = Q(c.label);
  switch (c.kind) {
    case ControlKind::kEdit: {
      const QString text = Q(c.text);
      const bool readOnly = c.flags.readOnly;
      if (b.edit) {
        if (b.edit->text() != text) {
          QSignalBlocker block(b.edit);
          b.edit->setText(text);
        }
        if (b.edit->isReadOnly() != readOnly) b.edit->setReadOnly(readOnly);
      } else {
        if (b.multiline->toPlainText() != text) {
          QSignalBlocker block(b.multiline);
          b.multiline->setPlainText(text);
        }
        if (b.multiline->isReadOnly() != readOnly) b.multiline->setReadOnly(readOnly);
      }
      if (b.readOnlyShown != readOnly) {
        ShowAsReadOnly(b.widget, readOnly);
        b.readOnlyShown = readOnly;
      }
      break;
    }
    case ControlKind::kAddress:
      for (int i = 0; i < 4; ++i) {
        const QString text = Q(c.boxes[i]);
        if (b.boxes[i]->text() != text) {
          QSignalBlocker block(b.boxes[i]);
          b.boxes[i]->setText(text);
        }
        if (b.boxes[i]->isReadOnly() != c.flags.readOnly) {
          b.boxes[i]->setReadOnly(c.flags.readOnly);
          ShowAsReadOnly(b.boxes[i], c.flags.readOnly);
        }
      }
      break;
    case ControlKind::kCheck:
    case ControlKind::kRadio:
      if (b.button->isChecked() != c.checked) {
        QSignalBlocker block(b.button);
        b.button->setChecked(c.checked);
      }
      [[fallthrough]];
    case ControlKind::kButton:
      if (b.button->text() != label) b.button->setText(label);
      break;
    case ControlKind::kList: {
      QSignalBlocker block(b.list);
      if (b.shownRows != c.rows) {
        b.list->clear();
        QList<QTreeWidgetItem*> items;
        for (const auto& row : c.rows) {
          auto* item = new QTreeWidgetItem;
          for (std::size_t col = 0; col < row.size(); ++col) item->setText(int(col), Q(row[col]));
          items.push_back(item);
        }
        b.list->addTopLevelItems(items);
        for (int col = 0; col + 1 < b.list->columnCount(); ++col) {
          const int header = b.list->header()->sectionSizeHint(col);
          b.list->resizeColumnToContents(col);
          if (b.list->columnWidth(col) < header) b.list->setColumnWidth(col, header);
        }
        b.shownRows = c.rows;
      }
      std::set<int> shown;
      for (const QModelIndex& row : b.list->selectionModel()->selectedRows())
        shown.insert(row.row());
      if (shown != c.selected) {
        b.list->clearSelection();
        for (int row : c.selected) {
          if (QTreeWidgetItem* item = b.list->topLevelItem(row)) item->setSelected(true);
        }
      }
      break;
    }
    case ControlKind::kText:
      if (b.text->text() != Q(c.text)) b.text->setText(Q(c.text));
      break;
    case ControlKind::kProgress:
      if (b.progress->minimum() != c.min || b.progress->maximum() != c.max) {
        b.progress->setRange(c.min, c.max);
      }
      if (b.progress->value() != c.pos) b.progress->setValue(c.pos);
      break;
    case ControlKind::kPicture:
      break;
  }
}

void FormRenderer::FocusFirst() {
  for (const Binding& b : bindings_) {
    QWidget* w = b.kind == ControlKind::kAddress ? b.boxes[0] : b.widget;
    const bool takesFocus = b.edit || b.multiline || b.button || b.list || b.boxes[0];
    if (takesFocus && w->isEnabled() && !w->isHidden()) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void FormRenderer::FocusMaskedForRetyping() {
  const auto& controls = dialog_.form().controls();
  const bool hasDefault = std::any_of(controls.begin(), controls.end(), [](const Control& c) {
    return c.kind == ControlKind::kButton && c.flags.defaultButton;
  });
  if (!hasDefault) return;
  for (const Binding& b : bindings_) {
    if (b.edit && b.edit->echoMode() == QLineEdit::Password && b.edit->isEnabled() &&
        b.edit->isVisible()) {
      b.edit->setFocus(Qt::OtherFocusReason);
      b.edit->selectAll();
      return;
    }
  }
}

bool PressFocusedButton(QWidget& window) {
  auto* button = qobject_cast<QPushButton*>(window.focusWidget());
  if (!button || button->window() != &window || !button->isEnabled() || !button->isVisible()) {
    return false;
  }
  button->click();
  return true;
}

const FormRenderer::Binding* FormRenderer::Find(std::string_view id) const {
  for (const Binding& b : bindings_) {
    if (ControlAt(b.index).id == id) return &b;
  }
  return nullptr;
}

QWidget* FormRenderer::WidgetOf(std::string_view id) const {
  const Binding* b = Find(id);
  return b ? b->widget : nullptr;
}

QLabel* FormRenderer::LabelOf(std::string_view id) const {
  const Binding* b = Find(id);
  return b ? b->label : nullptr;
}

QLineEdit* FormRenderer::AddressBox(std::string_view id, int index) const {
  const Binding* b = Find(id);
  if (!b || b->kind != ControlKind::kAddress || index < 0 || index > 3) return nullptr;
  return b->boxes[index];
}

}  // namespace quorvik
