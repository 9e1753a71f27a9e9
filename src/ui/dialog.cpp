#include "ui/dialog.h"

namespace quorvik {

void Dialog::EnterPressed() {
  for (auto& c : form_.controls()) {
    if (c.kind == ControlKind::kButton && c.flags.defaultButton) {
      if (c.enabled) Click(c.id);
      return;
    }
  }
}

void Dialog::Click(std::string_view id) {
  Control& c = form_[id];
  if (!c.enabled) return;
  if (c.kind == ControlKind::kCheck) c.checked = !c.checked;
  if (c.kind == ControlKind::kRadio) form_.SelectRadio(id);
  if (c.onClick) c.onClick();
}

void Sheet::SetActivePage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  // Choosing the tab that is already selected changes nothing: the page
  // neither leaves nor becomes active again (no fresh login, no refresh).
  if (index == active_) return;
  if (active_ >= 0) pages_[active_]->Leaving();
  active_ = index;
  Page* page = pages_[index];
  if (!page->opened_ || page->readAgain_) {
    page->opened_ = true;
    page->readAgain_ = false;
    page->Opened();
  }
  page->Shown();
}

void Sheet::ReadPagesAgain() {
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    if (i != active_ && pages_[i]->opened_) pages_[i]->readAgain_ = true;
  }
  if (active_ < 0) return;
  Page* page = pages_[active_];
  page->Leaving();
  page->Opened();
  page->Shown();
}

void Sheet::Close() {
  if (active_ >= 0) pages_[active_]->Leaving();
  keepOpen_ = false;
  for (Page* page : pages_) {
    if (!page->opened_) continue;
    page->Closing();
    if (keepOpen_) {
      keepOpen_ = false;
      ActivateAfterKeptOpen();
      return;
    }
  }
  End();
}

void Sheet::ActivateAfterKeptOpen() {
  if (active_ >= 0) pages_[active_]->Shown();
}

void Sheet::Cancel() {
  if (!cancelEnabled_) return;
  if (active_ >= 0) pages_[active_]->Leaving();
  End();
}

}  // namespace quorvik
