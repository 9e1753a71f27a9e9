// AboutBox: the About box. It shows the program's version and the
// firmware version the router reports: when opened it sends "version" and
// takes word 4 of the first reply line holding "Version" (capital V, so
// the echo of the command does not count). Without such a line the field
// stays empty. OK (the default button) closes it; "Update" is disabled.
#pragma once

#include <optional>
#include <string>

#include "ui/dialog.h"

namespace quorvik {

class RouterSession;

// Word 4 of the first line of a "version" reply that holds "Version";
// nullopt without such a line.
std::optional<std::string> FirmwareVersionOf(const std::string& versionReply);

class AboutBox : public Dialog {
 public:
  AboutBox(Desktop& desktop, RouterSession& router);
  void Opened() override;
  const std::string& firmwareVersion() const { return firmwareVersion_; }

 private:
  void showForm();

  RouterSession& router_;
  std::string firmwareVersion_;
};

}  // namespace quorvik
