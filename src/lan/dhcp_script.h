// The DHCP page's actions as data: Apply's checks in their order, and the
// command lines of Apply and Remove DHCP as Scripts (lines, the Wait
// window's steps, the awaited relay reset), built from the page's values
// with no channel. The page runs them with RunScript.
#pragma once

#include <optional>
#include <string>

#include "dialogs/script_run.h"
#include "lan/lan_text.h"

namespace quorvik {

// The page's values, one per control, as the form shows them.
struct DhcpValues {
  int dhcpEnabled = 0;
  int relayEnabled = 0;
  AddressBoxes networkId, subnetMask, rangeStart, rangeEnd, gateway, primaryDns, secondaryDns;
  std::string lease;
};

// What Apply sends, once its checks have passed: the dotted forms (each
// empty when it is not sent) and the lease in whole seconds.
struct DhcpApplyPlan {
  bool dhcpEnabled = false;
  bool relayEnabled = false;
  std::string networkId, subnetMask, rangeStart, rangeEnd, gateway, primaryDns, secondaryDns;
  std::optional<int> leaseSeconds;
  bool operator==(const DhcpApplyPlan&) const = default;
};

// Apply's checks, in order; the first failure's message, or nullopt and
// the plan, built from the boxes' numbers (OctetNumbers: " 007" goes out
// as "7"); the values are not changed.
// The primary DNS comes first whatever else is set; the DHCP fields only
// when DHCP is enabled. A partly filled Gateway or Secondary DNS group is
// neither checked nor sent. A lease whose seconds do not fit a 32-bit
// integer fails like a lease that is not a number.
std::optional<std::string> CheckDhcpApply(const DhcpValues& values, DhcpApplyPlan& plan);

// A lease in days (digits with at most one ".") as whole seconds: days * 24
// * 3600 in double precision, truncated; nullopt when that does not fit a
// 32-bit signed integer.
std::optional<int> LeaseSecondsFromDays(const std::string& days);

// The DHCP server's block (with the Wait window's ten steps) when DHCP is
// enabled, then the relay: "dnsrelay server PRIMARY" when it is enabled,
// else "dnsrelay config reset", awaited.
Script DhcpApplyScript(const DhcpApplyPlan& plan);

// Remove DHCP: a step, a fresh login, FinishProgress, the three lines that
// empty and restart the DHCP server, the relay reset when the relay is off,
// and three steps (ten in all).
Script DhcpRemoveScript(bool relayEnabled);

inline constexpr char kDnsRelayResetLine[] = "dnsrelay config reset\r\n";
inline constexpr std::uint32_t kDnsRelayResetTimeoutMs = 10000;

}  // namespace quorvik
