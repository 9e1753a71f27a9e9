#include "lan/dhcp_listing.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "reply/reply_text.h"

namespace quorvik {

namespace {

// Word k of the first line holding key, every ";" removed; empty when no
// line holds key.
std::string WordWithoutSemicolons(const std::string& reply, const char* key, int k) {
  std::string word;
  if (!FindLineWord(reply, key, 1, k, word)) return {};
  std::erase(word, ';');
  return word;
}

}  // namespace

int LeaseSecondsOf(const std::string& word) {
  std::int64_t seconds = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') break;
    seconds = seconds * 10 + (c - '0');
    if (seconds > std::numeric_limits<std::int32_t>::max()) {
      return std::numeric_limits<std::int32_t>::max();
    }
  }
  return static_cast<int>(seconds);
}

std::string LeaseDaysText(int seconds) {
  float days = static_cast<float>(seconds) / 3600.0f;
  days /= 24.0f;
  // "%4f" of the float: at least four characters, six decimals. A value
  // with six decimals is never shorter than eight characters.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(days),
                                    std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

DhcpServerListing ParseDhcpServerConfig(const std::string& reply) {
  DhcpServerListing s;
  s.dhcpEnabled = Contains(reply, "netmask") ? 1 : 0;
  FindLineWord(reply, "netmask", 1, 2, s.networkId);
  FindLineWord(reply, "netmask", 1, 4, s.subnetMask);
  FindLineWord(reply, "range", 1, 2, s.rangeStart);
  s.rangeEnd = WordWithoutSemicolons(reply, "range", 3);
  s.gateway = WordWithoutSemicolons(reply, "routers", 3);
  const std::string dns = WordWithoutSemicolons(reply, "domain-name-server", 3);
  const std::size_t comma = dns.find(',');
  if (comma == std::string::npos) {
    s.primaryDns = dns;
  } else {
    s.primaryDns = dns.substr(0, comma);
    s.secondaryDns = dns.substr(comma + 1);
  }
  std::string lease;
  if (FindLineWord(reply, "max-lease-time", 1, 2, lease)) {
    std::erase(lease, ';');
    s.lease = LeaseDaysText(LeaseSecondsOf(lease));
  }
  return s;
}

DnsRelayListing ParseDnsRelayStatus(const std::string& reply) {
  DnsRelayListing relay;
  if (Contains(reply, "discovery incomplete")) return relay;
  relay.relayEnabled = 1;
  FindLineWord(reply, "DNS server address", 1, 5, relay.server);
  return relay;
}

DhcpPageReading ReadDhcpPage(const std::string& pppReply, const std::string& dhcpReply,
                             const std::string& relayReply) {
  DhcpPageReading reading;
  reading.server = ParseDhcpServerConfig(dhcpReply);
  const DnsRelayListing relay = ParseDnsRelayStatus(relayReply);
  reading.relayEnabled = relay.relayEnabled;
  if (relay.relayEnabled) reading.server.primaryDns = relay.server;
  reading.pppDiscoversDns = Contains(pppReply, "enableprimarydns") ? 1 : 0;
  return reading;
}

}  // namespace quorvik
