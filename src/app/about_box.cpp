#include "app/about_box.h"

#include "dialogs/router_session.h"
#include "reply/reply_text.h"

namespace quorvik {

AboutBox::AboutBox(Desktop& desktop, RouterSession& router)
    : Dialog(desktop, Form::Load("AboutBox")), router_(router) {
  form()["ok"].onClick = [this] { Close(kOk); };
}

std::optional<std::string> FirmwareVersionOf(const std::string& versionReply) {
  std::string word;
  if (versionReply.find("Version") == std::string::npos ||
      !FindLineWord(versionReply, "Version", 1, 4, word)) {
    return std::nullopt;
  }
  return word;
}

void AboutBox::Opened() {
  const std::string reply = router_.StartRead(desktop(), RouterSession::Login::kAsIs)
                                .Listing(RouterListing::Reply("version\r\n", 5000));
  if (std::optional<std::string> version = FirmwareVersionOf(reply)) firmwareVersion_ = *version;
  showForm();
}

void AboutBox::showForm() {
  form()["firmware"].text = firmwareVersion_;
}

}  // namespace quorvik
