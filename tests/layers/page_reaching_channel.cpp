// Not built: the layer check's test lists this file as a source of a page
// library, where the check must refuse it (a page reaching the channel's
// send operations instead of going through its RouterSession and the
// runner), and of the page kit, where it may stand.
#include "channel/command_channel.h"

namespace quorvik {

void SendBehindTheRunnersBack(CommandChannel& channel) {
  channel.SendCommand("config save\r\n");
}

}  // namespace quorvik
