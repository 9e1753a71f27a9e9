#include "dialogs/page_list_read.h"

#include "dialogs/unsaved_changes.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {
// A change's one reply is waited for no longer than a list's read.
constexpr std::uint32_t kReplyLimitMs = 5000;
}  // namespace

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

bool PageSendChange(CommandChannel& channel, Desktop& desktop, UnsavedChanges& unsaved,
                    const std::string& line, std::uint32_t pauseMs, std::size_t readSize,
                    const std::string& sendFailedMessage) {
  std::string reply;
  switch (channel.SendThenReply(line, pauseMs, reply, kReplyLimitMs, readSize)) {
    case CommandChannel::ListStatus::kNoConnection:
      desktop.MessageBox("Winsock connection is not created", "Error");
      return false;
    case CommandChannel::ListStatus::kSendFailed:
      desktop.MessageBox(sendFailedMessage, "Error");
      return false;
    case CommandChannel::ListStatus::kOk:
    case CommandChannel::ListStatus::kTimeout:
      break;
  }
  unsaved.Set();
  return true;
}

}  // namespace quorvik
