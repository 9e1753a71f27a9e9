// PageListRead and PageSendChange: a page's read of one router list (the Inbound rules, the
// routing table, the SNMP communities) with the messages every such page
// shows: "Winsock connection is not created" (caption "Error") when the
// channel is absent, the page's own time-out message when the list did not
// end in time, nothing when the line could not be sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "channel/command_channel.h"

namespace quorvik {

class Desktop;
struct UnsavedChanges;

// A change sent as one line, then its one reply after `pauseMs` (read and
// not examined; a silent router is taken as done): "Winsock connection is
// not created" when the channel is absent, `sendFailedMessage` when the
// line did not go out whole (both captioned "Error"). True when it went out
// whole; UnsavedChanges is then set, whatever the router answered.
bool PageSendChange(CommandChannel& channel, Desktop& desktop, UnsavedChanges& unsaved,
                    const std::string& line, std::uint32_t pauseMs, std::size_t readSize,
                    const std::string& sendFailedMessage);

// True with the list's text when it was read whole.
bool PageListRead(CommandChannel& channel, Desktop& desktop, const CommandChannel::ListRead& read,
                  const std::string& timeoutMessage, std::string& text);

}  // namespace quorvik
