// Form: the controls of one dialog or page, built from its template.
//
// Templates live in resources/forms/NAME.form and are compiled into the
// program; Form::Load(NAME) builds a fresh form from one. The template is
// the single source of truth for both front ends.
//
// Template syntax: one statement per line, words separated by spaces, a
// double-quoted word may hold spaces and C escapes (\n \t \" \\ \xHH), '#'
// starts a comment line.
//   form NAME "CAPTION" [noclosebox] [notice]
//   group ID "CAPTION" row=R col=C [rowspan=N] [colspan=N]
//   KIND ID "LABEL" [group=GID] row=R col=C [rowspan=N] [colspan=N]
//        [text="..."] [columns="A|B|C"] [picture=NAME] [max=N] [maxlength=N]
//        [radiogroup=NAME] [disabled] [FLAG...]
// KIND: edit address check radio button list text progress picture.
// FLAG: digits masked readonly default centered sunken multiline multi
//       labelabove hidden.
// Layout: the form and each group box are grids. A labelled edit, address
// or list takes two cells: its label at (row, col) and its box at
// (row, col+1) (labelabove: the box at (row+1, col)). Other kinds take one.
// `notice` marks a dialog of fixed texts and one OK button, which the text
// front end prints as one `notice` record.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace quorvik {

struct GroupBox {
  std::string id;
  std::string caption;
  int row = 0, col = 0, rowSpan = 1, colSpan = 1;
};

struct FormError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Form {
 public:
  // Builds the form from the template compiled in under NAME; throws
  // FormError when there is none or it does not parse (a build defect).
  static Form Load(std::string_view name);
  // Parses template text (for tests and tools).
  static Form Parse(std::string_view templateText);

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  bool noCloseBox() const { return noCloseBox_; }
  bool notice() const { return notice_; }

  std::vector<Control>& controls() { return controls_; }
  const std::vector<Control>& controls() const { return controls_; }
  const std::vector<GroupBox>& groups() const { return groups_; }
  const GroupBox* FindGroup(std::string_view id) const;

  Control* Find(std::string_view id);
  const Control* Find(std::string_view id) const;
  // The control with this id; throws FormError when there is none.
  Control& operator[](std::string_view id);
  const Control& operator[](std::string_view id) const;

  // Selects one radio button and clears the others of its radio group.
  void SelectRadio(std::string_view id);
  // The control's path as the text front end prints it: "GROUP/LABEL", or
  // "LABEL" outside group boxes (GROUP is the group box's caption).
  std::string PathOf(const Control& control) const;

 private:
  std::string name_;
  std::string caption_;
  bool noCloseBox_ = false;
  bool notice_ = false;
  std::vector<GroupBox> groups_;
  std::vector<Control> controls_;
};

// Splits a line into words: spaces separate, double quotes group (with C
// escapes inside). Shared by the template parser and the text front end's
// script reader. Throws FormError on an unterminated quote or bad escape.
std::vector<std::string> SplitWords(std::string_view line);

// The compiled-in template texts (generated from resources/forms/).
std::string_view FormTemplateText(std::string_view name);  // empty when none
std::vector<std::string> FormTemplateNames();

}  // namespace quorvik
