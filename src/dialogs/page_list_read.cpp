#include "dialogs/page_list_read.h"

#include "ui/desktop.h"

namespace quorvik {

bool PageListRead(CommandChannel& channel, Desktop& desktop, const CommandChannel::ListRead& read,
                  const std::string& timeoutMessage, std::string& text) {
  switch (channel.ReadList(read, text)) {
    case CommandChannel::ListStatus::kOk:
      return true;
    case CommandChannel::ListStatus::kNoConnection:
      desktop.MessageBox("Winsock connection is not created", "Error");
      return false;
    case CommandChannel::ListStatus::kSendFailed:
      return false;
    case CommandChannel::ListStatus::kTimeout:
      desktop.MessageBox(timeoutMessage, "Error");
      return false;
  }
  return false;
}

}  // namespace quorvik
