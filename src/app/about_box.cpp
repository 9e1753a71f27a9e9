#include "app/about_box.h"

#include "channel/command_channel.h"
#include "reply/reply_text.h"

namespace quorvik {

AboutBox::AboutBox(Desktop& desktop, CommandChannel& channel)
    : Dialog(desktop, Form::Load("AboutBox")), channel_(channel) {
  form()["ok"].onClick = [this] { EndDialog(kIdOk); };
}

std::optional<std::string> FirmwareVersionOf(const std::string& versionReply) {
  std::string word;
  if (versionReply.find("Version") == std::string::npos ||
      !FindLineWord(versionReply, "Version", 1, 4, word)) {
    return std::nullopt;
  }
  return word;
}

void AboutBox::OnInitDialog() {
  std::string reply;
  channel_.SendAndCollect("version\r\n", reply, 5000);
  if (std::optional<std::string> version = FirmwareVersionOf(reply)) firmwareVersion_ = *version;
  showForm();
}

void AboutBox::showForm() {
  form()["firmware"].text = firmwareVersion_;
}

}  // namespace quorvik
