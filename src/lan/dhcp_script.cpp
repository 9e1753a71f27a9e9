#include "lan/dhcp_script.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dialogs/wait_window.h"
#include "reply/reply_text.h"

namespace quorvik {

namespace {

constexpr const char* kDhcp = "dhcpserver config ";

// Checks the four boxes with IsOctetText in order; the message of the
// first that fails is prefix + its number + suffix.
std::optional<std::string> CheckBoxes(const AddressBoxes& boxes, const std::string& prefix,
                                      const std::string& suffix) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!IsOctetText(boxes[i])) return prefix + std::to_string(i + 1) + suffix;
  }
  return std::nullopt;
}

bool AnyBoxEmpty(const AddressBoxes& boxes) {
  return !AllBoxesFilled(boxes);
}

}  // namespace

std::optional<int> LeaseSecondsFromDays(const std::string& days) {
  double value = 0;
  const auto [end, error] = std::from_chars(days.data(), days.data() + days.size(), value);
  if (error != std::errc() || end != days.data() + days.size()) return std::nullopt;
  const double seconds = std::trunc(value * 24 * 3600);
  if (!(seconds >= std::numeric_limits<std::int32_t>::min() &&
        seconds <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<int>(seconds);
}

std::optional<std::string> CheckDhcpApply(const DhcpValues& v, DhcpApplyPlan& plan) {
  plan = DhcpApplyPlan{};
  plan.dhcpEnabled = v.dhcpEnabled != 0;
  plan.relayEnabled = v.relayEnabled != 0;

  const bool primaryFilled = AllBoxesFilled(v.primaryDns);
  if (primaryFilled) {
    if (auto e = CheckBoxes(v.primaryDns, "Error in DNS One IP", ".")) return e;
  } else if (plan.relayEnabled) {
    return "Please set DNS One IP in the format xxx xxx xxx xxx.";
  }
  if (primaryFilled) plan.primaryDns = DottedForm(OctetNumbers(v.primaryDns));

  if (!plan.dhcpEnabled) return std::nullopt;

  if (AnyBoxEmpty(v.networkId) || AnyBoxEmpty(v.subnetMask) || AnyBoxEmpty(v.rangeStart) ||
      AnyBoxEmpty(v.rangeEnd)) {
    return "NetworkID, SubnetMask, IP Range Start/End fields cannot be empty.";
  }
  if (AllBoxesFilled(v.secondaryDns)) {
    if (auto e = CheckBoxes(v.secondaryDns, "Error in DNS Two IP field", ".")) return e;
  }
  if (AllBoxesFilled(v.gateway)) {
    if (auto e = CheckBoxes(v.gateway, "Error in Gateway field", ".")) return e;
  }
  if (!v.lease.empty()) {
    if (!IsPlainNumber(v.lease)) return "Error in Lease line.";
    plan.leaseSeconds = LeaseSecondsFromDays(v.lease);
    if (!plan.leaseSeconds) return "Error in Lease line.";
  }
  if (auto e = CheckBoxes(v.networkId, "Error in Network ID field ", ".")) return e;
  if (auto e = CheckBoxes(v.rangeStart, "Error in IP Range Start field ", ".")) return e;
  if (auto e = CheckBoxes(v.rangeEnd, "Error in IP Range End field ", ".")) return e;
  if (auto e = CheckBoxes(v.subnetMask, "Error in Subnet Mask", ".")) return e;

  plan.networkId = DottedForm(OctetNumbers(v.networkId));
  plan.rangeStart = DottedForm(OctetNumbers(v.rangeStart));
  plan.rangeEnd = DottedForm(OctetNumbers(v.rangeEnd));
  plan.gateway = DottedForm(OctetNumbers(v.gateway));
  plan.secondaryDns = DottedForm(OctetNumbers(v.secondaryDns));
  plan.subnetMask = DottedForm(OctetNumbers(v.subnetMask));
  return std::nullopt;
}

Script DhcpApplyScript(const DhcpApplyPlan& p) {
  const std::string dhcp = kDhcp;
  Script s;
  if (p.dhcpEnabled) {
    s.Step()
        .Send(dhcp + "flush\r\n")
        .Send(dhcp + "add allow unknown-clients;\r\n")
        .Send(dhcp + "add subnet " + p.networkId + " netmask " + p.subnetMask + "\r\n")
        .Send(dhcp + "add {\r\n")
        .Step()
        .Send(dhcp + "add range " + p.rangeStart + " " + p.rangeEnd + ";\r\n")
        .Send(dhcp + "add option subnet-mask " + p.subnetMask + ";\r\n")
        .Step(WaitWindow::kFinishSteps);
    if (!p.gateway.empty()) s.Send(dhcp + "add option routers " + p.gateway + ";\r\n");
    if (!p.primaryDns.empty()) {
      std::string servers = p.primaryDns;
      if (!p.secondaryDns.empty()) servers += "," + p.secondaryDns;
      s.Send(dhcp + "add option domain-name-servers " + servers + ";\r\n");
    }
    s.Step();
    if (p.leaseSeconds) {
      s.Send(dhcp + "add max-lease-time " + std::to_string(*p.leaseSeconds) + ";\r\n");
    }
    s.Send(dhcp + "add }\r\n").Send(dhcp + "confirm\r\n").Send("dhcpserver reset\r\n").Step();
  }
  if (p.relayEnabled) {
    s.Send("dnsrelay server " + p.primaryDns + "\r\n");
  } else {
    s.Await(kDnsRelayResetLine, kDnsRelayResetTimeoutMs);
  }
  return s;
}

Script DhcpRemoveScript(bool relayEnabled) {
  const std::string dhcp = kDhcp;
  Script s;
  s.Step()
      .Reconnect(0)
      .Step(WaitWindow::kFinishSteps)
      .Send(dhcp + "flush\r\n")
      .Send(dhcp + "confirm\r\n")
      .Send("dhcpserver reset\r\n");
  if (!relayEnabled) s.Await(kDnsRelayResetLine, kDnsRelayResetTimeoutMs);
  s.Step(3);
  return s;
}

}  // namespace quorvik
