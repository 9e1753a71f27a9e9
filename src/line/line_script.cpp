#include "line/line_script.h"

#include "reply/command_lines.h"
#include "wan/wan_lines.h"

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

std::string LanDev(const LineSessionState& t) {
  return LanDeviceLine(t.lanIpText);
}

std::string LanNet(const LineSessionState& t) {
  return SubnetLine("lan", t.lanIpText, LanMaskWord(t));
}

void Rip(Script& s) {
  s.Send(RipAcceptNoneLine()).Send(RipSendNoneLine());
}

void Relay(Script& s) {
  s.Send(RelayAllLine());
}

std::string Route(const LineSessionState& t) {
  return DefaultRouteLine(t.gatewayText);
}

// Only "LLC SNAP" selects LLC; "VC MUX" and no choice at all both frame as
// VC MUX.
bool Llc(const LineSettings& s) {
  return s.framing == FramingMode::kLlc;
}

std::string BridgePort(const LineSettings& s) {
  return BridgePortLine(Llc(s), s.vpi, s.vci);
}

std::string PppPvc(const LineSettings& s) {
  return PppPvcLine(s.channel, s.vpi, s.vci);
}

std::string PppPppoe(const LineSettings& s) {
  return PppPppoeLine(s.channel, s.vpi, s.vci);
}

std::string PppWelogin(const LineSettings& s) {
  return PppWeloginLine(s.channel, s.userName, s.password);
}

std::string PppLlc(const LineSettings& s) {
  return PppLlcLine(s.channel, Llc(s));
}

std::string PppEcho(const LineSettings& s) {
  return PppEchoLine(s.channel);
}

// DNS discovery, gateway, enable and NAT, shared by PPPoA and PPPoE. The
// DNS relay and the local gateway always go to PPP channel 1, whatever
// channel the page shows.
void PppOptions(Script& s, const LineSettings& settings, LineScriptEffects& effects) {
  if (settings.dnsServerDiscovery) {
    s.Send(PppPrimaryDnsRelayLine());
    effects.dnsDiscoveryActive = true;
  } else {
    effects.dnsDiscoveryActive = false;
  }
  s.Send(PppLocalGatewayLine());
  s.Send(PppEnableLine(settings.channel));
  if (settings.natEnabled) s.Send(NatAddLine("ppp_device"));
}

Script Bridged(const LineSettings& settings, const LineSessionState& t,
               LineScriptEffects& effects) {
  const bool obtain = settings.obtainWanAutomatically;
  Script s;
  s.Send(BridgePort(settings)).Step();
  s.Send(LanDev(t)).Send(LanNet(t)).Step();
  if (obtain) {
    s.Send(WanBridgeDeviceLine("dhcp"));
  } else {
    s.Send(WanBridgeDeviceLine(t.wanIpText));
    s.Send(SubnetLine("wandevice", t.wanIpText, WanMaskWord(t)));
  }
  s.Step();
  Rip(s);
  s.Step();
  // An obtained WAN address brings its own gateway.
  if (!obtain && !t.gatewayText.empty()) s.Send(Route(t));
  s.Step();
  Relay(s);
  if (settings.natEnabled) s.Send(NatAddLine("wandevice"));
  s.Step();
  effects.dnsDiscoveryActive = true;
  effects.multiPvcNotTransparent = true;
  return s;
}

Script Routed(const LineSettings& settings, const LineSessionState& t, LineScriptEffects& effects) {
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t)).Step();
  s.Step();
  s.Send(RoutedDeviceLine(1, Llc(settings), settings.vpi, settings.vci, t.wanIpText));
  s.Send(SubnetLine("wan1", t.wanIpText, WanMaskWord(t)));
  Relay(s);
  Rip(s);
  s.Step();
  if (!t.gatewayText.empty()) s.Send(Route(t)).Step();
  if (settings.natEnabled) s.Send(NatAddLine("wan1"));
  effects.dnsDiscoveryActive = true;
  effects.multiPvcNotTransparent = true;
  s.Step();
  return s;
}

Script IPoA(const LineSettings& settings, const LineSessionState& t, LineScriptEffects& effects) {
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t)).Step();
  s.Send(IpoaDeviceLine("wanIPOA1", t.wanIpText));
  s.Send(SubnetLine("wanIPOA1", t.wanIpText, WanMaskWord(t))).Step();
  Relay(s);
  Rip(s);
  s.Step();
  if (!t.gatewayText.empty()) s.Send(Route(t));
  s.Step();
  s.Send(IpoaPvcLine("wanIPOA1", settings.vpi, settings.vci, t.gatewayText)).Step();
  if (settings.natEnabled) s.Send(NatAddLine("wanIPOA1"));
  effects.dnsDiscoveryActive = true;
  effects.multiPvcNotTransparent = true;
  return s;
}

Script PPPoA(const LineSettings& settings, const LineSessionState& t, LineScriptEffects& effects) {
  const bool obtain = settings.obtainWanAutomatically;
  Script s;
  s.Send(LanDev(t)).Step().Send(LanNet(t));
  if (obtain) {
    s.Send(PppDeviceLine(settings.channel, ""));
  } else {
    s.Send(PppDeviceLine(settings.channel, " " + t.wanIpText));
    s.Send(SubnetLine("ppp_device", t.wanIpText, WanMaskWord(t)));
    if (!t.gatewayText.empty()) s.Send(Route(t));
    s.Send(PppLocalIpLine(settings.channel, t.wanIpText, TrailingBlank::kNo));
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
  s.Send(PppDeviceLine(settings.channel, " mtu 1492")).Step();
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
  s.Send(PppTunnelInterfaceLine(settings.channel)).Step();
  s.Send(PppTunnelLine(settings.channel)).Step();
  s.Send(PppEnableLine(settings.channel)).Step();
  s.Send(PptpBindLine(t.lanIpText));
  s.Send(PptpListenLine());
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
  s.Send(LanOnBridgeLine()).Step();
  s.Step().Send(BridgePort(settings)).Step();
  s.Send(BridgeLanDeviceLine(t.lanIpText)).Step();
  s.Step().Send(SubnetLine("bridge", t.lanIpText, LanMaskWord(t))).Step();
  effects.dnsDiscoveryActive = true;
  return s;
}

}  // namespace

void ApplyLineScriptEffects(const LineScriptEffects& effects, LineSessionState& state) {
  if (effects.dnsDiscoveryActive) state.dnsDiscoveryActive = *effects.dnsDiscoveryActive;
  if (effects.multiPvcNotTransparent) state.multiPvcTransparent = !*effects.multiPvcNotTransparent;
}

Script ClearLineScript() {
  Script s;
  for (std::string& line : LineClearingLines()) s.Send(std::move(line));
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
        .Send(std::string(lines::kBatchExecute))
        .Pause(500)
        .Send("@close\r\n");
  } else {
    s.Send(ping)
        .Await("batch delay 5\r\n", 5000)
        .Await(std::string(lines::kBatchExecute), 5000)
        .Reconnect(5000);
  }
  for (int i = 0; i < 3; ++i) s.Step().Pause(100);
  return s;
}

}  // namespace quorvik
