// LoginDialog: the Log In dialog, the program's first window. It offers the
// saved router address (value "IPAddress" of the SettingsStore, when there
// is one of at most 16 bytes; "192.168.1.1" otherwise) and a masked
// password, empty unless the front end gives one (the demo router's). OK hands both to the channel
// and logs in: on success the dialog ends with kOk and the channel is open; on failure the
// channel has shown its message and the dialog stays open with the fields
// as typed. Cancel, Escape and the close box end it with kCancel.
//
// The dialog never writes the saved address. A password holding a control
// character is refused before anything is sent, since it would go onto the
// router's command line.
#pragma once

#include <string>

#include "ui/dialog.h"

namespace quorvik {

class RouterSession;
class SettingsStore;

class LoginDialog : public Dialog {
 public:
  static constexpr char kDefaultAddress[] = "192.168.1.1";
  static constexpr char kAddressValue[] = "IPAddress";
  // The saved value is read into a buffer of this many bytes.
  static constexpr std::size_t kAddressBufferBytes = 16;

  LoginDialog(Desktop& desktop, RouterSession& router, SettingsStore& settings,
              std::string hint = {}, std::string password = {});

  void Opened() override;

  const std::string& routerAddress() const { return routerAddress_; }
  const std::string& password() const { return password_; }

 private:
  void readForm();
  void showForm();
  void OnOkClicked();

  RouterSession& router_;
  SettingsStore& settings_;
  std::string hint_;
  std::string routerAddress_ = kDefaultAddress;
  std::string password_;
};

}  // namespace quorvik
