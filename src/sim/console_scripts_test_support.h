// The command lines the console sends to set up the WAN, byte for byte, so
// the simulated router's tests can replay them: the Line Configuration
// page's Apply (its clearing lines, the script of each encapsulation and
// the normal ending) and the Multiple PVC dialog's Apply. The simulator
// links nothing of the console, so the lines are written out here from the
// console's command tables.
#pragma once

#include <string>
#include <vector>

namespace quorvik::sim::testing {

enum class Encapsulation { kBridged, kRouted, kIpoa, kPppoa, kPppoe, kTransparentBridge };

// What the Line Configuration page applies. Masks in colon-hex as the page
// sends them.
struct LineSetUp {
  Encapsulation protocol = Encapsulation::kBridged;
  std::string vpi = "8";
  std::string vci = "35";
  bool llc = true;
  bool nat = true;
  bool obtainWanAutomatically = false;
  bool pptp = false;
  bool dnsServerDiscovery = false;
  std::string channel = "1";
  std::string userName = "user@isp";
  std::string password = "secret";
  std::string lanIp = "192.168.1.1";
  std::string lanMask = "ff:ff:ff:0";
  std::string wanIp = "10.0.0.2";
  std::string wanMask = "ff:ff:ff:0";
  std::string gateway = "10.0.0.1";
};

inline std::string Batch(const std::string& line) {
  return "batch add " + line + "\r\n";
}

inline std::vector<std::string> LineClearingLines() {
  std::vector<std::string> lines = {"ip ipatm pvc flush\r\n",
                                    "ip nat delete ppp_device\r\n",
                                    "ip nat delete pppoe_device\r\n",
                                    "pptp 1 delete\r\n",
                                    "pptp bind none\r\n",
                                    Batch("ip device flush"),
                                    Batch("ip subnet flush"),
                                    "ip route delete default\r\n",
                                    Batch("bridge device flush"),
                                    "batch add config reset ppp \r\n",
                                    "ip nat delete wandevice\r\n"};
  for (int n = 1; n <= 8; ++n) lines.push_back("ip nat delete wan" + std::to_string(n) + "\r\n");
  return lines;
}

// The whole Apply without a LAN change: clearing lines, the script, the
// ping, "batch delay 5" and "batch execute".
inline std::vector<std::string> LineApplyLines(const LineSetUp& s) {
  std::vector<std::string> l = LineClearingLines();
  const auto add = [&](const std::string& line) { l.push_back(Batch(line)); };
  const std::string lanDev = "ip device add lan ether //edd " + s.lanIp;
  const std::string lanNet = "ip subnet add lan.home . " + s.lanIp + " " + s.lanMask;
  const auto rip = [&] {
    add("ip rip accept all none");
    add("ip rip send all none");
  };
  const std::string route = "ip route add default 0.0.0.0 " + s.gateway + " 0:0:0:0";
  const std::string bridgedMode = s.llc ? "llcbridged" : "vcmuxbridged";
  const std::string bridgePort = "bridge device add //bun/port=atm/rfc1483=1/mode=" + bridgedMode +
                                 "/vpci=" + s.vpi + "." + s.vci;
  const std::string& c = s.channel;
  const std::string llc = "ppp " + c + " llc " + (s.llc ? "1" : "0");
  const auto pppTail = [&] {
    if (s.dnsServerDiscovery) add("ppp 1 enableprimarydns relay");
    add("ppp 1 gateway local");
    add("ppp " + c + " enable");
    if (s.nat) add("ip nat add ppp_device");
  };
  const std::string pvcLine =
      s.protocol == Encapsulation::kPppoa
          ? Batch("ppp " + c + " pvc " + s.vpi + " " + s.vci + " ip")
          : "batch add ppp " + c + " pppoe " + s.vpi + " " + s.vci + " \r\n";
  switch (s.protocol) {
    case Encapsulation::kBridged:
      add(bridgePort);
      add(lanDev);
      add(lanNet);
      if (s.obtainWanAutomatically) {
        add("ip device add wandevice bridge //bridge dhcp");
      } else {
        add("ip device add wandevice bridge //bridge " + s.wanIp);
        add("ip subnet add wandevice.home . " + s.wanIp + " " + s.wanMask);
      }
      rip();
      if (!s.obtainWanAutomatically) add(route);
      add("ip relay all");
      if (s.nat) add("ip nat add wandevice");
      break;
    case Encapsulation::kRouted:
      add(lanDev);
      add(lanNet);
      add(std::string("ip device add wan1 ptp //bun/port=atm/rfc1483=1/mode=") +
          (s.llc ? "llcrouted" : "vcmuxrouted") + "/vpci=" + s.vpi + "." + s.vci + " " + s.wanIp);
      add("ip subnet add wan1.home . " + s.wanIp + " " + s.wanMask);
      add("ip relay all");
      rip();
      add(route);
      if (s.nat) add("ip nat add wan1");
      break;
    case Encapsulation::kIpoa:
      add(lanDev);
      add(lanNet);
      add("ip device add wanIPOA1 atm //atm " + s.wanIp);
      add("ip subnet add wanIPOA1.home . " + s.wanIp + " " + s.wanMask);
      add("ip relay all");
      rip();
      add(route);
      add("ip ipatm pvc add wanIPOA1 atm " + s.vpi + "/" + s.vci + " remoteip " + s.gateway);
      if (s.nat) add("ip nat add wanIPOA1");
      break;
    case Encapsulation::kPppoa:
    case Encapsulation::kPppoe:
      add(lanDev);
      add(lanNet);
      if (s.pptp) {
        l.push_back(pvcLine);
        l.push_back("batch add ppp " + c + " interface 0 \r\n");
        l.push_back("batch add ppp " + c + " tunnel 1 \r\n");
        add("ppp " + c + " enable");
        add("pptp bind " + s.lanIp);
        l.push_back("batch add pptp 1 create listen \r\n");
        add("ip relay all");
        rip();
      } else if (s.protocol == Encapsulation::kPppoa) {
        const std::string dev = "ip device add ppp_device ether //ppp/DEVICE=" + c;
        add(s.obtainWanAutomatically ? dev : dev + " " + s.wanIp);
        if (!s.obtainWanAutomatically) {
          add("ip subnet add ppp_device.home . " + s.wanIp + " " + s.wanMask);
          add(route);
          add("ppp interface " + c + " localip " + s.wanIp);
        }
        l.push_back(pvcLine);
        add("ppp " + c + " welogin " + s.userName + " " + s.password);
        pppTail();
        add(llc);
        add("ppp " + c + " echo every 10");
        add("ip relay all");
        rip();
      } else {
        add("ip device add ppp_device ether //ppp/DEVICE=" + c + " mtu 1492");
        l.push_back(pvcLine);
        add("ppp " + c + " welogin " + s.userName + " " + s.password);
        pppTail();
        add(llc);
        add("ppp " + c + " echo every 10");
        add("ip relay all");
        rip();
      }
      break;
    case Encapsulation::kTransparentBridge:
      add("bridge device add edd");
      add(bridgePort);
      add("ip device add bridge ether //bridge " + s.lanIp);
      add("ip subnet add bridge.home . " + s.lanIp + " " + s.lanMask);
      break;
  }
  add("ip ping " + s.lanIp);
  l.push_back("batch delay 5\r\n");
  l.push_back("batch execute\r\n");
  return l;
}

// One row of the Multiple PVC table as Apply reads it.
struct PvcRow {
  enum Kind { kBridged, kRouted, kIpoa, kPppoa, kPppoe } kind = kBridged;
  std::string vpi, vci;
  bool llc = true;
  bool nat = false;
  std::string ip;      // dotted, "dhcp" or empty
  std::string mask;    // colon-hex or empty
  std::string remote;  // IPoA remote address or empty
};

struct MultiPvcSetUp {
  std::vector<PvcRow> rows;
  std::string lanIp = "192.168.1.1";
  std::string lanMask = "ff:ff:ff:0";
  std::string channel = "1";
  std::string userName = "user@isp";
  std::string password = "secret";
  bool primaryDnsRelay = false;
  std::string defaultGateway;
};

// The Multiple PVC dialog's Apply in an RFC set-up (not the transparent
// bridge): clearing lines, LAN lines, each row's block, the tail.
inline std::vector<std::string> MultiPvcApplyLines(const MultiPvcSetUp& s) {
  std::vector<std::string> l = {"ip nat delete wandevice\r\n",  "ip ipatm pvc flush\r\n",
                                "ip nat delete ppp_device\r\n", Batch("ip device flush"),
                                Batch("ip subnet flush"),       "ip route delete default\r\n",
                                Batch("bridge device flush"),   Batch("config reset ppp"),
                                "pptp 1 delete \r\n",           "pptp bind none\r\n"};
  for (int k = 1; k <= 8; ++k) l.push_back("ip nat delete wan" + std::to_string(k) + "\r\n");
  const auto add = [&](const std::string& line) { l.push_back(Batch(line)); };
  add("ip device add lan ether //edd " + s.lanIp);
  add("ip subnet add lan.home . " + s.lanIp + " " + s.lanMask);
  int bridgeAddress = 1, routed = 0, ipoa = 0;
  const std::string& c = s.channel;
  for (const PvcRow& row : s.rows) {
    switch (row.kind) {
      case PvcRow::kBridged:
        if (bridgeAddress == 1 && !row.ip.empty()) {
          bridgeAddress = 2;
          if (row.ip == "dhcp") {
            add("ip device add wandevice bridge //bridge dhcp");
          } else {
            add("ip device add wandevice bridge //bridge " + row.ip);
            add("ip subnet add wandevice.home . " + row.ip + " " + row.mask);
          }
          if (row.nat) add("ip nat add wandevice");
        }
        add(std::string("bridge device add //bun/port=atm/rfc1483=1/mode=") +
            (row.llc ? "llcbridged" : "vcmuxbridged") + "/vpci=" + row.vpi + "." + row.vci);
        break;
      case PvcRow::kRouted: {
        const std::string n = std::to_string(++routed);
        add("ip device add wan" + n +
            " ptp //bun/port=atm/rfc1483=1/mode=" + (row.llc ? "llcrouted" : "vcmuxrouted") +
            "/vpci=" + row.vpi + "." + row.vci + " " + (row.ip == "dhcp" ? "dhcp" : row.ip));
        if (row.ip != "dhcp") add("ip subnet add wan" + n + ".home . " + row.ip + " " + row.mask);
        if (row.nat) add("ip nat add wan" + n);
        break;
      }
      case PvcRow::kPppoa:
        if (row.ip == "dhcp") {
          add("ip device add ppp_device ether //ppp/DEVICE=" + c);
        } else {
          add("ip device add ppp_device ether //ppp/DEVICE=" + c + " " + row.ip);
          add("ip subnet add ppp_device.home . " + row.ip + " " + row.mask);
          l.push_back("batch add ppp interface " + c + " localip " + row.ip + " \r\n");
        }
        add("ppp " + c + " pvc " + row.vpi + " " + row.vci + " ip");
        add("ppp " + c + " welogin " + s.userName + " " + s.password);
        if (s.primaryDnsRelay) add("ppp 1 enableprimarydns relay");
        add("ppp 1 gateway local");
        add("ppp " + c + " enable");
        if (row.nat) add("ip nat add ppp_device");
        add("ppp " + c + " llc " + (row.llc ? "1" : "0"));
        add("ppp " + c + " echo every 10");
        break;
      case PvcRow::kPppoe:
        add("ip device add ppp_device ether //ppp/DEVICE=" + c + " mtu 1492");
        l.push_back("batch add ppp " + c + " pppoe " + row.vpi + " " + row.vci + " \r\n");
        add("ppp " + c + " welogin " + s.userName + " " + s.password);
        if (s.primaryDnsRelay) add("ppp 1 enableprimarydns relay");
        add("ppp 1 gateway local");
        add("ppp " + c + " enable");
        if (row.nat) add("ip nat add ppp_device");
        add("ppp " + c + " llc " + (row.llc ? "1" : "0"));
        add("ppp " + c + " echo every 10");
        break;
      case PvcRow::kIpoa: {
        const std::string n = std::to_string(++ipoa);
        add("ip device add wanIPOA" + n + " atm //atm " + row.ip);
        add("ip subnet add wanIPOA" + n + ".home . " + row.ip + " " + row.mask);
        add("ip ipatm pvc add wanIPOA" + n + " atm " + row.vpi + "/" + row.vci +
            (row.remote.empty() ? "" : " remoteip " + row.remote));
        if (row.nat) add("ip nat add wanIPOA" + n);
        break;
      }
    }
  }
  if (!s.defaultGateway.empty())
    add("ip route add default 0.0.0.0 " + s.defaultGateway + " 0:0:0:0");
  add("ip relay all");
  add("ip ping " + s.lanIp);
  l.push_back("batch delay 5\r\n");
  l.push_back("batch execute\r\n");
  return l;
}

// The eight rows of the multiple-PVC set-up the router's MultiplePvcRouterState() holds.
inline MultiPvcSetUp EightPvcSetUp() {
  MultiPvcSetUp s;
  s.rows = {
      {PvcRow::kBridged, "0", "35", true, true, "dhcp", "", ""},
      {PvcRow::kBridged, "0", "36", false, false, "", "", ""},
      {PvcRow::kRouted, "8", "35", true, true, "10.0.0.2", "ff:ff:ff:0", ""},
      {PvcRow::kRouted, "8", "36", false, false, "dhcp", "", ""},
      {PvcRow::kRouted, "8", "37", true, false, "10.0.1.2", "ff:ff:ff:0", ""},
      {PvcRow::kIpoa, "8", "38", true, true, "10.0.2.2", "ff:ff:ff:0", "10.0.2.1"},
      {PvcRow::kIpoa, "8", "39", true, false, "10.0.3.2", "ff:ff:ff:0", ""},
      {PvcRow::kPppoe, "8", "40", false, true, "", "", ""},
  };
  s.userName = "multi@isp";
  s.primaryDnsRelay = true;
  s.defaultGateway = "10.0.0.1";
  return s;
}

}  // namespace quorvik::sim::testing

namespace quorvik::sim::testing {

// The Line Configuration set-ups the tests and the listing fixtures use,
// under the case names of the fixture files.
struct NamedLineSetUp {
  const char* name;
  LineSetUp setUp;
};

inline std::vector<NamedLineSetUp> LineSetUps() {
  using E = Encapsulation;
  return {
      {"bridged_fixed", {.protocol = E::kBridged}},
      {"bridged_dhcp", {.protocol = E::kBridged, .llc = false, .obtainWanAutomatically = true}},
      {"routed", {.protocol = E::kRouted}},
      {"ipoa", {.protocol = E::kIpoa}},
      {"pppoa_localip", {.protocol = E::kPppoa}},
      {"pppoa_obtain",
       {.protocol = E::kPppoa,
        .llc = false,
        .obtainWanAutomatically = true,
        .dnsServerDiscovery = true}},
      {"pppoa_pptp", {.protocol = E::kPppoa, .nat = false, .pptp = true}},
      {"pppoe", {.protocol = E::kPppoe, .llc = false, .dnsServerDiscovery = true}},
      {"pppoe_pptp", {.protocol = E::kPppoe, .llc = false, .nat = false, .pptp = true}},
      {"transparent_bridge", {.protocol = E::kTransparentBridge, .nat = false}},
  };
}

}  // namespace quorvik::sim::testing
