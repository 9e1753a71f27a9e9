// FormRenderer's record of one control's widgets, shared by the renderer's
// source files (form_renderer.cpp builds and syncs them, form_focus.cpp
// moves the focus through them). Internal to the Qt front end.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "frontends/qt/form_renderer.h"
#include "ui/control.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTreeWidget;

namespace quorvik {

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

}  // namespace quorvik
