#include "app/caboutdlg.h"

#include "channel/command_channel.h"
#include "channel/reply_text.h"

namespace quorvik {

CABOUTDLG::CABOUTDLG(Desktop& desktop, CommandChannel& channel)
    : Dialog(desktop, Form::Load("CABOUTDLG")), channel_(channel) {
  form()["ok"].onClick = [this] { EndDialog(kIdOk); };
}

void CABOUTDLG::OnInitDialog() {
  std::string reply;
  channel_.SendAndCollect("version\r\n", reply, 5000);
  if (reply.find("Version") != std::string::npos) {
    std::string word;
    if (FindLineWord(reply, "Version", 1, 4, word)) firmwareVersion_ = word;
  }
  showForm();
}

void CABOUTDLG::showForm() {
  form()["firmware"].text = firmwareVersion_;
}

}  // namespace quorvik
