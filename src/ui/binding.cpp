#include "ui/binding.h"

namespace quorvik {

FormBinding& FormBinding::Text(const std::string& id, std::string& field) {
  Control& c = form_[id];
  entries_.push_back({[&c, &field] { field = c.text; }, [&c, &field] { c.text = field; }});
  return *this;
}

FormBinding& FormBinding::Check(const std::string& id, int& field) {
  Control& c = form_[id];
  entries_.push_back(
      {[&c, &field] { field = c.checked ? 1 : 0; }, [&c, &field] { c.checked = field != 0; }});
  return *this;
}

FormBinding& FormBinding::Check(const std::string& id, bool& field) {
  Control& c = form_[id];
  entries_.push_back({[&c, &field] { field = c.checked; }, [&c, &field] { c.checked = field; }});
  return *this;
}

FormBinding& FormBinding::Address(const std::string& id, std::array<std::string, 4>& boxes) {
  Control& c = form_[id];
  entries_.push_back({[&c, &boxes] { boxes = c.boxes; }, [&c, &boxes] { c.boxes = boxes; }});
  return *this;
}

FormBinding& FormBinding::Rows(const std::string& id, std::vector<std::vector<std::string>>& rows) {
  Control& c = form_[id];
  entries_.push_back({[&c, &rows] { rows = c.rows; },
                      [&c, &rows] {
                        c.rows = rows;
                        // A selection past the rows shown would name rows
                        // that are not there.
                        for (auto it = c.selected.begin(); it != c.selected.end();) {
                          it = *it >= static_cast<int>(rows.size()) ? c.selected.erase(it) : ++it;
                        }
                      }});
  return *this;
}

FormBinding& FormBinding::RadioIndex(std::vector<std::string> ids, std::function<int()> get,
                                     std::function<void(int)> set) {
  std::vector<Control*> buttons;
  for (const std::string& id : ids) buttons.push_back(&form_[id]);
  entries_.push_back({[buttons, set] {
                        int index = -1;
                        for (std::size_t i = 0; i < buttons.size(); ++i) {
                          if (buttons[i]->checked) {
                            index = static_cast<int>(i);
                            break;
                          }
                        }
                        set(index);
                      },
                      [buttons, get] {
                        const int index = get();
                        for (std::size_t i = 0; i < buttons.size(); ++i) {
                          buttons[i]->checked = static_cast<int>(i) == index;
                        }
                      }});
  return *this;
}

void FormBinding::Read() const {
  for (const Entry& e : entries_) e.read();
}

void FormBinding::Show() const {
  for (const Entry& e : entries_) e.show();
}

}  // namespace quorvik
