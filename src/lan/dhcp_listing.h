// The DHCP page's three listings, taken apart: "ppp config", "dhcpserver
// config" and "dnsrelay status" reply texts in, the page's values out. Pure
// functions; a failed exchange's empty reply is a valid input.
//
// Values are found as the page reads them: word k of the first complete
// line that holds a key (FindLineWord), each empty when its line is not
// there:
//   "netmask"             network ID at word 2, subnet mask at word 4
//   "range"               range start at word 2, range end at word 3
//   "routers"             gateway at word 3
//   "domain-name-server"  DNS servers at word 3, "PRIMARY[,SECONDARY]"
//   "max-lease-time"      lease in seconds at word 2
//   "DNS server address"  the relay's static server at word 5
// with every ";" removed from the range end, gateway, DNS and lease words.
#pragma once

#include <string>

namespace quorvik {

struct DhcpServerListing {
  int dhcpEnabled = 0;  // 1 when the reply holds "netmask"
  std::string networkId, subnetMask, rangeStart, rangeEnd, gateway, primaryDns, secondaryDns;
  std::string lease;  // days with six decimals ("1.000000"); empty without the line
};

struct DnsRelayListing {
  // 1 unless the reply holds "discovery incomplete" (so an empty reply
  // counts as a relay that is on).
  int relayEnabled = 0;
  std::string server;  // word 5 of the "DNS server address" line, when on
};

// Everything the page's first showing reads, before its click rules run.
struct DhcpPageReading {
  DhcpServerListing server;  // primaryDns already replaced by the relay's server when on
  int relayEnabled = 0;
  int pppDiscoversDns = 0;  // 1 when the ppp reply holds "enableprimarydns"
};

DhcpServerListing ParseDhcpServerConfig(const std::string& reply);
DnsRelayListing ParseDnsRelayStatus(const std::string& reply);
DhcpPageReading ReadDhcpPage(const std::string& pppReply, const std::string& dhcpReply,
                             const std::string& relayReply);

// Seconds from a max-lease-time word: its leading decimal digits (0 when
// there are none), held at 2147483647 when they do not fit 32 bits.
int LeaseSecondsOf(const std::string& word);
// The lease in days as the page shows it: seconds / 3600 / 24 in single
// precision, with six decimals (86400 gives "1.000000", 43200 "0.500000").
// The same in any locale.
std::string LeaseDaysText(int seconds);

}  // namespace quorvik
