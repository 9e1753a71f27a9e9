// The DHCP page's listings: the input is cut at its first two NUL bytes
// into the "ppp config", "dhcpserver config" and "dnsrelay status" replies.
// Every value is one word (no space, no line end, no ";" where the page
// removes them); the lease, when read, is a day count with six decimals.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lan/dhcp_listing.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

bool OneWord(const std::string& text) {
  return text.find_first_of(" \r\n") == std::string::npos;
}

// The input's next part up to a NUL (or its end).
std::string Take(std::string& rest) {
  const std::size_t nul = rest.find('\0');
  std::string part = rest.substr(0, nul);
  rest.erase(0, nul == std::string::npos ? rest.size() : nul + 1);
  return part;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  std::string rest(reinterpret_cast<const char*>(data), size);
  const std::string ppp = Take(rest);
  const std::string dhcp = Take(rest);
  const std::string relay = rest;

  const DhcpServerListing s = ParseDhcpServerConfig(dhcp);
  Check(s.dhcpEnabled == (dhcp.find("netmask") != std::string::npos ? 1 : 0));
  for (const std::string* word : {&s.networkId, &s.subnetMask, &s.rangeStart, &s.rangeEnd,
                                  &s.gateway, &s.primaryDns, &s.secondaryDns, &s.lease}) {
    Check(OneWord(*word));
  }
  for (const std::string* word : {&s.rangeEnd, &s.gateway, &s.primaryDns, &s.secondaryDns}) {
    Check(word->find(';') == std::string::npos);
  }
  Check(s.primaryDns.find(',') == std::string::npos);
  if (!s.lease.empty()) {
    const std::size_t dot = s.lease.find('.');
    Check(dot != std::string::npos && s.lease.size() - dot - 1 == 6);
  }
  Check(LeaseSecondsOf(dhcp) >= 0);

  const DhcpPageReading r = ReadDhcpPage(ppp, dhcp, relay);
  Check(r.relayEnabled == (relay.find("discovery incomplete") == std::string::npos ? 1 : 0));
  Check(r.pppDiscoversDns == (ppp.find("enableprimarydns") != std::string::npos ? 1 : 0));
  Check(OneWord(r.server.primaryDns));
  if (r.relayEnabled == 0) Check(r.server.primaryDns == s.primaryDns);
  return 0;
}
