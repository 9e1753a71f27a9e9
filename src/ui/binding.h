// FormBinding: the copy between a page's fields and its form's controls,
// declared once per field instead of written as two copy loops.
//
// Read() copies every bound control into its field (the page's readForm),
// Show() every field into its control (showForm), in the order bound.
// Kinds: an edit's text, a check box (0/1), a radio group (the index of the
// selected button in the order given, -1 for none; any enum with int
// values), a four-box address, a list's rows. Binding an id the form does
// not have throws FormError at once (a build defect).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/form.h"

namespace quorvik {

class FormBinding {
 public:
  explicit FormBinding(Form& form) : form_(form) {}

  FormBinding& Text(const std::string& id, std::string& field);
  FormBinding& Check(const std::string& id, int& field);
  FormBinding& Check(const std::string& id, bool& field);
  FormBinding& Address(const std::string& id, std::array<std::string, 4>& boxes);
  FormBinding& Rows(const std::string& id, std::vector<std::vector<std::string>>& rows);
  template <class E>
  FormBinding& Radio(std::vector<std::string> ids, E& field) {
    return RadioIndex(
        std::move(ids), [&field] { return static_cast<int>(field); },
        [&field](int index) { field = static_cast<E>(index); });
  }

  void Read() const;
  void Show() const;

 private:
  FormBinding& RadioIndex(std::vector<std::string> ids, std::function<int()> get,
                          std::function<void(int)> set);
  struct Entry {
    std::function<void()> read;
    std::function<void()> show;
  };
  Form& form_;
  std::vector<Entry> entries_;
};

}  // namespace quorvik
