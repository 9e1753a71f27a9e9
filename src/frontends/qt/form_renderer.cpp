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
#include "frontends/qt/form_binding.h"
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
  // Typing in a box, selecting a row, picking a radio button or a check
  // box that runs no handler changes the form alone: such input never
  // needs the router, so a background refresh takes it at once.
  const bool handled = c.onChange || c.onClick;
  const bool local = (c.kind == ControlKind::kEdit || c.kind == ControlKind::kAddress ||
                      c.kind == ControlKind::kList || c.kind == ControlKind::kCheck ||
                      c.kind == ControlKind::kRadio) &&
                     !handled;
  if (local) cell->setProperty(UiGate::kLocalInputProperty, true);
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
