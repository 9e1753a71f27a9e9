#include "lan/inbound_script.h"

namespace quorvik {

std::string InboundAddLine(std::string_view interfaceName, const std::string& port, int protocol,
                           const std::string& host) {
  return "nat inbound add " + std::string(interfaceName) + " " + port +
         (protocol == 1 ? "/udp" : "/tcp") + " " + host + "\r\n";
}

std::string InboundDeleteLine(int row) {
  return "nat inbound delete " + std::to_string(row + 1) + "\r\n";
}

}  // namespace quorvik
