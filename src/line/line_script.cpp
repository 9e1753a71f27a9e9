#include "line/line_script.h"

namespace quorvik {

namespace {

// A mask in the router's colon-hex; nothing when Apply has not set it.
std::string ColonHexWord(const AddressReading& reading) {
  const std::optional<Ipv4> mask = reading.value();
  return mask ? mask->ColonHex() : std::string();
}
std::string LanMaskWord(const LineSessionState& t) {
  return ColonHexWord(t.lanMask);
}
std::string WanMaskWord(const LineSessionState& t) {
  return ColonHexWord(t.wanMask);
}

constexpr int kRoutedDevices = 8;  // "wan1" to "wan8"

std::string LanDev(const LineSessionState& t) {
  return "batch add ip device add lan ether //edd " + t.lanIpText + "\r\n";
}

std::string LanNet(const LineSessionState& t) {
  return "batch add ip subnet add lan.home . " + t.lanIpText + " " + LanMaskWord(t) + "\r\n";
}

void Rip(Script& s) {
  s.Send("batch add ip rip accept all none\r\n").Send("batch add ip rip send all none\r\n");
}

void Relay(Script& s) {
  s.Send("batch add ip relay all\r\n");
}

std::string Route(const LineSessionState& t) {
  return "batch add ip route add default 0.0.0.0 " + t.gatewayText + " 0:0:0:0\r\n";
}

// Only "LLC SNAP" selects LLC; "VC MUX" and no choice at all both frame as
// VC MUX.
bool Llc(const LineSettings& s) {
  return s.framing == FramingMode::kLlc;
}

std::string BridgePort(const LineSettings& s) {
  const char* mode = Llc(s) ? "llcbridged" : "vcmuxbridged";
  return std::string("batch add bridge device add //bun/port=atm/rfc1483=1/mode=") + mode +
         "/vpci=" + s.vpi + "." + s.vci + "\r\n";
}

std::string PppPvc(const LineSettings& s) {
  return "batch add ppp " + s.channel + " pvc " + s.vpi + " " + s.vci + " ip\r\n";
}

// The space before the line end is part of the line.
std::string PppPppoe(const LineSettings& s) {
  return "batch add ppp " + s.channel + " pppoe " + s.vpi + " " + s.vci + " \r\n";
}

std::string PppWelogin(const LineSettings& s) {
  return "batch add ppp " + s.channel + " welogin " + s.userName + " " + s.password + "\r\n";
}

std::string PppLlc(const LineSettings& s) {
  return "batch add ppp " + s.channel + (Llc(s) ? " llc 1\r\n" : " llc 0\r\n");
}

std::string PppEcho(const LineSettings& s) {
  return "batch add ppp " + s.channel + " echo every 10\r\n";
}

// DNS discovery, gateway, enable and NAT, shared by PPPoA and PPPoE. The
// DNS relay and the local gateway always go to PPP channel 1, whatever
// channel the page shows.
void PppOptions(Script& s, const LineSettings& settings, LineScriptEffects& effects) {
  if (settings.dnsServerDiscovery) {
    s.Send("batch add ppp 1 enableprimarydns relay\r\n");
    effects.dnsDiscoveryActive = true;
  } else {
    effects.dnsDiscoveryActive = false;
  }
  s.Send("batch add ppp 1 gateway local\r\n");
  s.Send("batch add ppp " + settings.channel + " enable\r\n");
  if (settings.natEnabled) s.Send("batch add ip nat add ppp_device\r\n");
}

Script Bridged(const LineSettings& settings, const LineSessionState& t,
               LineScriptEffects& effects) {
  const bool obtain = settings.obtainWanAutomatically;
  Script s;
  s.Send(BridgePort(settings)).Step();
  s.Send(LanDev(t)).Send(LanNet(t)).Step();
  if (obtain) {
    s.Send("batch add ip device add wandevice bridge //bridge dhcp\r\n");
  } else {
    s.Send("batch add ip device add wandevice bridge //bridge " + t.wanIpText + "\r\n");
    s.Send("batch add ip subnet add wandevice.home . " + t.wanIpText + " " + WanMaskWord(t) +
           "\r\n");
  }
  s.Step();
  Rip(s);
  s.Step();
  // An obtained WAN address brings its own gateway.
  if (!obtain && !t.gatewayText.empty()) s.Send(Route(t));
  s.Step();
  Relay(s);
  if (settings.natEnabled) s.Send("batch add ip nat add wandevice\r\n");
  s.Step();
  effects.dnsDiscoveryActive = true;
  effects.multiPvcNotTransparent = true;
  return s;
}

Script Routed(const LineSettings& settings, const LineSessionState& t, LineScriptEffects& effects) {
  const char* mode = Llc(settings) ? "llcrouted" : "vcmuxrouted";
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t)).Step();
  s.Step();
  s.Send(std::string("batch add ip device add wan1 ptp //bun/port=atm/rfc1483=1/mode=") + mode +
         "/vpci=" + settings.vpi + "." + settings.vci + " " + t.wanIpText + "\r\n");
  s.Send("batch add ip subnet add wan1.home . " + t.wanIpText + " " + WanMaskWord(t) + "\r\n");
  Relay(s);
  Rip(s);
  s.Step();
  if (!t.gatewayText.empty()) s.Send(Route(t)).Step();
  if (settings.natEnabled) s.Send("batch add ip nat add wan1\r\n");
  effects.dnsDiscoveryActive = true;
  effects.multiPvcNotTransparent = true;
  s.Step();
  return s;
}

Script IPoA(const LineSettings& settings, const LineSessionState& t, LineScriptEffects& effects) {
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t)).Step();
  s.Send("batch add ip device add wanIPOA1 atm //atm " + t.wanIpText + "\r\n");
  s.Send("batch add ip subnet add wanIPOA1.home . " + t.wanIpText + " " + WanMaskWord(t) + "\r\n")
      .Step();
  Relay(s);
  Rip(s);
  s.Step();
  if (!t.gatewayText.empty()) s.Send(Route(t));
  s.Step();
  std::string pvc = "batch add ip ipatm pvc add wanIPOA1 atm " + settings.vpi + "/" + settings.vci;
  if (!t.gatewayText.empty()) pvc += " remoteip " + t.gatewayText;
  s.Send(pvc + "\r\n").Step();
  if (settings.natEnabled) s.Send("batch add ip nat add wanIPOA1\r\n");
  effects.dnsDiscoveryActive = true;
  effects.multiPvcNotTransparent = true;
  return s;
}

Script PPPoA(const LineSettings& settings, const LineSessionState& t, LineScriptEffects& effects) {
  const bool obtain = settings.obtainWanAutomatically;
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t));
  if (obtain) {
    s.Send("batch add ip device add ppp_device ether //ppp/DEVICE=" + settings.channel + "\r\n");
  } else {
    s.Send("batch add ip device add ppp_device ether //ppp/DEVICE=" + settings.channel + " " +
           t.wanIpText + "\r\n");
    s.Send("batch add ip subnet add ppp_device.home . " + t.wanIpText + " " + WanMaskWord(t) +
           "\r\n");
    if (!t.gatewayText.empty()) s.Send(Route(t));
    s.Send("batch add ppp interface " + settings.channel + " localip " + t.wanIpText + "\r\n");
  }
  s.Step().Send(PppPvc(settings)).Step(2);
  s.Send(PppWelogin(settings)).Step();
  PppOptions(s, settings, effects);
  s.Send(PppLlc(settings)).Step();
  s.Send(PppEcho(settings));
  Relay(s);
  Rip(s);
  effects.multiPvcNotTransparent = true;
  return s;
}

Script PPPoE(const LineSettings& settings, const LineSessionState& t, LineScriptEffects& effects) {
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t));
  s.Send("batch add ip device add ppp_device ether //ppp/DEVICE=" + settings.channel +
         " mtu 1492\r\n")
      .Step();
  s.Send(PppPppoe(settings)).Step(2);
  s.Send(PppWelogin(settings)).Step();
  PppOptions(s, settings, effects);
  s.Send(PppLlc(settings));
  s.Send(PppEcho(settings));
  Relay(s);
  Rip(s);
  s.Step();
  effects.multiPvcNotTransparent = true;
  return s;
}

// PPPoA or PPPoE carried through a PPTP tunnel from the LAN: the PPP
// channel feeds the tunnel, so there is no PPP device, log-in or NAT line.
Script PptpTunnel(const LineSettings& settings, const LineSessionState& t,
                  LineScriptEffects& effects) {
  const bool pppoe = settings.protocol == LineProtocol::kPPPoE;
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t));
  s.Send(pppoe ? PppPppoe(settings) : PppPvc(settings)).Step();
  s.Send("batch add ppp " + settings.channel + " interface 0 \r\n").Step();
  s.Send("batch add ppp " + settings.channel + " tunnel 1 \r\n").Step();
  s.Send("batch add ppp " + settings.channel + " enable\r\n").Step();
  s.Send("batch add pptp bind " + t.lanIpText + "\r\n");
  s.Send("batch add pptp 1 create listen \r\n");
  effects.dnsDiscoveryActive = true;
  Relay(s);
  Rip(s);
  if (pppoe) s.Step();
  effects.multiPvcNotTransparent = true;
  return s;
}

// The LAN bridged straight onto the PVC: the router's own address sits on
// the bridge; no WAN device, NAT, route or RIP.
Script TransparentBridge(const LineSettings& settings, const LineSessionState& t,
                         LineScriptEffects& effects) {
  Script s;
  s.Send("batch add bridge device add edd\r\n").Step();
  s.Step().Send(BridgePort(settings)).Step();
  s.Send("batch add ip device add bridge ether //bridge " + t.lanIpText + "\r\n").Step();
  s.Step()
      .Send("batch add ip subnet add bridge.home . " + t.lanIpText + " " + LanMaskWord(t) + "\r\n")
      .Step();
  effects.dnsDiscoveryActive = true;
  return s;
}

}  // namespace

void ApplyLineScriptEffects(const LineScriptEffects& effects, LineSessionState& state) {
  if (effects.dnsDiscoveryActive) state.DnsDiscoveryActive = *effects.dnsDiscoveryActive;
  if (effects.multiPvcNotTransparent) state.multiPvcTransparent = !*effects.multiPvcNotTransparent;
}

Script ClearLineScript() {
  Script s;
  s.Send("ip ipatm pvc flush\r\n")
      .Send("ip nat delete ppp_device\r\n")
      .Send("ip nat delete pppoe_device\r\n")
      .Send("pptp 1 delete\r\n")
      .Send("pptp bind none\r\n")
      .Send("batch add ip device flush\r\n")
      .Send("batch add ip subnet flush\r\n")
      .Send("ip route delete default\r\n")
      .Send("batch add bridge device flush\r\n")
      .Send("batch add config reset ppp \r\n")
      .Send("ip nat delete wandevice\r\n");
  for (int n = 1; n <= kRoutedDevices; ++n) {
    s.Send("ip nat delete wan" + std::to_string(n) + "\r\n");
  }
  return s;
}

Script ProtocolScript(const LineSettings& settings, const LineSessionState& texts,
                      LineScriptEffects& effects) {
  effects = LineScriptEffects{};
  const bool pptp = settings.pptpEnabled;
  switch (settings.protocol) {
    case LineProtocol::kBridged:
      return Bridged(settings, texts, effects);
    case LineProtocol::kRouted:
      return Routed(settings, texts, effects);
    case LineProtocol::kIPoA:
      return IPoA(settings, texts, effects);
    case LineProtocol::kPPPoA:
      return pptp ? PptpTunnel(settings, texts, effects) : PPPoA(settings, texts, effects);
    case LineProtocol::kPPPoE:
      return pptp ? PptpTunnel(settings, texts, effects) : PPPoE(settings, texts, effects);
    case LineProtocol::kTransparentBridge:
      return TransparentBridge(settings, texts, effects);
  }
  return {};
}

Script EndScript(bool lanChanged, const std::string& lanIpText) {
  const std::string ping = "batch add ip ping " + lanIpText + "\r\n";
  Script s;
  if (lanChanged) {
    // The console is about to lose the router (its LAN moves to another
    // subnet), so the router saves and runs the batch on its own; nothing
    // is awaited.
    s.Send("batch add dhcpserver reset\r\n")
        .Send("batch add config save\r\n")
        .Send(ping)
        .Send("batch delay 5\r\n")
        .Send("batch execute\r\n")
        .Pause(500)
        .Send("@close\r\n");
  } else {
    s.Send(ping).Await("batch delay 5\r\n", 5000).Await("batch execute\r\n", 5000).Reconnect(5000);
  }
  for (int i = 0; i < 3; ++i) s.Step().Pause(100);
  return s;
}

}  // namespace quorvik
