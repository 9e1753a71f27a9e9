// PageListRead: a page's read of one router list (the Inbound rules, the
// routing table, the SNMP communities) with the messages every such page
// shows: "Winsock connection is not created" (caption "Error") when the
// channel is absent, the page's own time-out message when the list did not
// end in time, nothing when the line could not be sent.
#pragma once

#include <string>

#include "channel/command_channel.h"

namespace quorvik {

class Desktop;

// True with the list's text when it was read whole.
bool PageListRead(CommandChannel& channel, Desktop& desktop, const CommandChannel::ListRead& read,
                  const std::string& timeoutMessage, std::string& text);

}  // namespace quorvik
