#include "app/login_dialog.h"

#include <algorithm>

#include "dialogs/router_session.h"
#include "platform/settings_store.h"
#include "ui/desktop.h"

namespace quorvik {
namespace {

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

LoginDialog::LoginDialog(Desktop& desktop, RouterSession& router, SettingsStore& settings,
                         std::string hint, std::string password)
    : Dialog(desktop, Form::Load("LoginDialog")),
      router_(router),
      settings_(settings),
      hint_(std::move(hint)),
      password_(std::move(password)) {
  form()["ok"].onClick = [this] { OnOkClicked(); };
  form()["cancel"].onClick = [this] { Close(kCancel); };
}

void LoginDialog::Opened() {
  if (std::optional<std::string> saved = settings_.ReadValue(kAddressValue)) {
    // The value is read into a zero-filled buffer of 16 bytes: a longer one
    // does not fit and is ignored; the text ends at the first NUL.
    if (saved->size() <= kAddressBufferBytes) {
      routerAddress_ = saved->substr(0, saved->find('\0'));
    }
  }
  if (!hint_.empty()) {
    Control& hint = form()["hint"];
    hint.text = hint_;
    hint.flags.hidden = false;
  }
  showForm();
}

void LoginDialog::readForm() {
  routerAddress_ = form()["routerAddress"].text;
  password_ = form()["password"].text;
}

void LoginDialog::showForm() {
  form()["routerAddress"].text = routerAddress_;
  form()["password"].text = password_;
}

void LoginDialog::OnOkClicked() {
  readForm();
  if (HasControlCharacter(password_)) {
    desktop().MessageBox(
        "The password holds a control character (such as a line break), which cannot be sent "
        "to the router. Please type it again.",
        "Error");
    return;
  }
  if (router_.LogIn(routerAddress_, password_)) Close(kOk);
}

}  // namespace quorvik
