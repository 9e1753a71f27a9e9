#include "wan/wan_lines.h"

namespace quorvik {
namespace {

constexpr char kEnd[] = "\r\n";
constexpr int kRoutedDevices = 8;  // "wan1" to "wan8"

std::string Batch(const std::string& body) {
  return "batch add " + body + kEnd;
}

std::string AtmPort(const char* mode, const std::string& vpi, const std::string& vci) {
  return std::string("//bun/port=atm/rfc1483=1/mode=") + mode + "/vpci=" + vpi + "." + vci;
}

std::string Ppp(const std::string& c, const std::string& rest) {
  return Batch("ppp " + c + " " + rest);
}

}  // namespace

std::string LanDeviceLine(const std::string& lanIp) {
  return Batch("ip device add lan ether //edd " + lanIp);
}

std::string BridgeLanDeviceLine(const std::string& lanIp) {
  return Batch("ip device add bridge ether //bridge " + lanIp);
}

std::string SubnetLine(const std::string& device, const std::string& ip,
                       const std::string& hexMask) {
  return Batch("ip subnet add " + device + ".home . " + ip + " " + hexMask);
}

std::string WanBridgeDeviceLine(const std::string& addressWord) {
  return Batch("ip device add wandevice bridge //bridge " + addressWord);
}

std::string RoutedDeviceLine(int n, bool llc, const std::string& vpi, const std::string& vci,
                             const std::string& addressWord) {
  return Batch("ip device add wan" + std::to_string(n) + " ptp " +
               AtmPort(llc ? "llcrouted" : "vcmuxrouted", vpi, vci) + " " + addressWord);
}

std::string PppDeviceLine(const std::string& channel, const std::string& rest) {
  return Batch("ip device add ppp_device ether //ppp/DEVICE=" + channel + rest);
}

std::string IpoaDeviceLine(const std::string& device, const std::string& ip) {
  return Batch("ip device add " + device + " atm //atm " + ip);
}

std::string IpoaPvcLine(const std::string& device, const std::string& vpi, const std::string& vci,
                        const std::string& remoteIp) {
  return Batch("ip ipatm pvc add " + device + " atm " + vpi + "/" + vci +
               (remoteIp.empty() ? "" : " remoteip " + remoteIp));
}

std::string BridgePortLine(bool llc, const std::string& vpi, const std::string& vci) {
  return Batch("bridge device add " + AtmPort(llc ? "llcbridged" : "vcmuxbridged", vpi, vci));
}

std::string LanOnBridgeLine() {
  return Batch("bridge device add edd");
}

std::string NatAddLine(const std::string& device) {
  return Batch("ip nat add " + device);
}

std::string NatDeleteLine(const std::string& device) {
  return "ip nat delete " + device + kEnd;
}

std::string DefaultRouteLine(const std::string& gateway) {
  return Batch("ip route add default 0.0.0.0 " + gateway + " 0:0:0:0");
}

std::string RelayAllLine() {
  return Batch("ip relay all");
}

std::string RipAcceptNoneLine() {
  return Batch("ip rip accept all none");
}

std::string RipSendNoneLine() {
  return Batch("ip rip send all none");
}

std::string PppPvcLine(const std::string& c, const std::string& vpi, const std::string& vci) {
  return Ppp(c, "pvc " + vpi + " " + vci + " ip");
}

std::string PppPppoeLine(const std::string& c, const std::string& vpi, const std::string& vci) {
  return Ppp(c, "pppoe " + vpi + " " + vci + " ");
}

std::string PppWeloginLine(const std::string& c, const std::string& user,
                           const std::string& password) {
  return Ppp(c, "welogin " + user + " " + password);
}

std::string PppLlcLine(const std::string& c, bool llc) {
  return Ppp(c, llc ? "llc 1" : "llc 0");
}

std::string PppEchoLine(const std::string& c) {
  return Ppp(c, "echo every 10");
}

std::string PppEnableLine(const std::string& c) {
  return Ppp(c, "enable");
}

std::string PppLocalIpLine(const std::string& c, const std::string& ip, TrailingBlank blank) {
  return Batch("ppp interface " + c + " localip " + ip + (blank == TrailingBlank::kYes ? " " : ""));
}

std::string PppPrimaryDnsRelayLine() {
  return Batch("ppp 1 enableprimarydns relay");
}

std::string PppLocalGatewayLine() {
  return Batch("ppp 1 gateway local");
}

std::string PppTunnelInterfaceLine(const std::string& c) {
  return Ppp(c, "interface 0 ");
}

std::string PppTunnelLine(const std::string& c) {
  return Ppp(c, "tunnel 1 ");
}

std::string PptpBindLine(const std::string& lanIp) {
  return Batch("pptp bind " + lanIp);
}

std::string PptpListenLine() {
  return Batch("pptp 1 create listen ");
}

std::vector<std::string> LineClearingLines() {
  std::vector<std::string> lines = {
      "ip ipatm pvc flush\r\n",   NatDeleteLine("ppp_device"),   NatDeleteLine("pppoe_device"),
      "pptp 1 delete\r\n",        "pptp bind none\r\n",          Batch("ip device flush"),
      Batch("ip subnet flush"),   "ip route delete default\r\n", Batch("bridge device flush"),
      Batch("config reset ppp "), NatDeleteLine("wandevice")};
  for (int n = 1; n <= kRoutedDevices; ++n)
    lines.push_back(NatDeleteLine("wan" + std::to_string(n)));
  return lines;
}

std::vector<std::string> PvcClearingLines() {
  std::vector<std::string> lines = {NatDeleteLine("wandevice"),   "ip ipatm pvc flush\r\n",
                                    NatDeleteLine("ppp_device"),  Batch("ip device flush"),
                                    Batch("ip subnet flush"),     "ip route delete default\r\n",
                                    Batch("bridge device flush"), Batch("config reset ppp"),
                                    "pptp 1 delete \r\n",         "pptp bind none\r\n"};
  for (int n = 1; n <= kRoutedDevices; ++n)
    lines.push_back(NatDeleteLine("wan" + std::to_string(n)));
  return lines;
}

}  // namespace quorvik
