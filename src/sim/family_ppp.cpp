// The PPP family: the PPP channels ("ppp N ..."), their set-up file, and
// the PPTP tunnel that can carry a channel instead of the PPP device.
//
// "fm cat initppp" (and "ppp config", which prints the same) gives each
// channel's set-up as the lines that make it, without the leading "ppp",
// so the console's keys find their words (counted from 1):
//   "1 pvc atm 8 35 ip"        PPPoA: key "pvc atm", VPI word 4, VCI word 5
//   "1 pppoe atm 8 35"         PPPoE: key "pppoe", VPI word 4, VCI word 5
//   "1 llc 1"                  only for LLC framing: word 3 holds "1"; a VC MUX
//                              channel has no "llc" line, which reads as VC MUX
//   "1 localip 10.0.0.2"       "1 enableprimarydns relay"   "1 gateway local"
//   "1 enable"                 "1 echo every 10"   "1 interface 0"   "1 tunnel 1"
//   "1 welogin USER PASSWORD"  channel word 1, user word 3, password word 4
// The "welogin" line comes last, so that a user name or password holding
// "llc", "pppoe" or "pvc atm" cannot stand before the line the key is for.
// "pptp list": "PPTP bound to 192.168.1.1" (or "none"), then
// "Tunnel 1 listen" for each tunnel; the word "Tunnel" appears only there.
#include <algorithm>
#include <string>
#include <vector>

#include "sim/command_words.h"
#include "sim/families.h"
#include "sim/listing_printer.h"
#include "sim/wan_queries.h"

namespace quorvik::sim {
namespace {

constexpr LineLayout kPvcLine{"{channel} pvc atm {vpi} {vci} ip"};
constexpr LineLayout kPppoeLine{"{channel} pppoe atm {vpi} {vci}"};
static_assert(kPvcLine.WordOf("vpi") == 4 && kPvcLine.WordOf("vci") == 5);
static_assert(kPppoeLine.WordOf("vpi") == 4 && kPppoeLine.WordOf("vci") == 5);
constexpr LineLayout kLlcLine{"{channel} llc 1"};
static_assert(kLlcLine.WordAt(3) == "1");
constexpr LineLayout kLocalIpLine{"{channel} localip {address}"};
constexpr LineLayout kPrimaryDnsLine{"{channel} enableprimarydns relay"};
constexpr LineLayout kGatewayLine{"{channel} gateway local"};
constexpr LineLayout kEnableLine{"{channel} enable"};
constexpr LineLayout kEchoLine{"{channel} echo every {seconds}"};
constexpr LineLayout kInterfaceLine{"{channel} interface {number}"};
constexpr LineLayout kTunnelLine{"{channel} tunnel {number}"};
constexpr LineLayout kWeloginLine{"{channel} welogin {user} {password}"};
static_assert(kWeloginLine.WordOf("channel") == 1 && kWeloginLine.WordOf("user") == 3 &&
              kWeloginLine.WordOf("password") == 4);
constexpr LineLayout kPptpBindLine{"PPTP bound to {address}"};
constexpr LineLayout kPptpTunnelLine{"Tunnel {number} {mode}"};

constexpr int kMaxEchoSeconds = 3600;
constexpr int kMaxTunnel = 16;

void Usage(CommandContext& context, std::string_view form) {
  context.Print("ERROR: usage: " + std::string(form));
}

void PrintSetUp(CommandContext& context) {
  for (const PppChannel& ppp : context.state.ppp) {
    const std::string n = std::to_string(ppp.number);
    const std::string vpi = std::to_string(ppp.vpi), vci = std::to_string(ppp.vci);
    if (ppp.service == "pvc") context.Print(kPvcLine.Fill({n, vpi, vci}));
    if (ppp.service == "pppoe") context.Print(kPppoeLine.Fill({n, vpi, vci}));
    if (ppp.llc) context.Print(kLlcLine.Fill({n}));
    if (!ppp.localIp.empty()) context.Print(kLocalIpLine.Fill({n, ppp.localIp}));
    if (ppp.primaryDnsRelay) context.Print(kPrimaryDnsLine.Fill({n}));
    if (ppp.gatewayLocal) context.Print(kGatewayLine.Fill({n}));
    if (ppp.enabled) context.Print(kEnableLine.Fill({n}));
    if (ppp.echoEverySeconds > 0) {
      context.Print(kEchoLine.Fill({n, std::to_string(ppp.echoEverySeconds)}));
    }
    if (ppp.interfaceNumber) {
      context.Print(kInterfaceLine.Fill({n, std::to_string(*ppp.interfaceNumber)}));
    }
    if (ppp.tunnelNumber) context.Print(kTunnelLine.Fill({n, std::to_string(*ppp.tunnelNumber)}));
    if (!ppp.user.empty() || !ppp.password.empty()) {
      context.Print(kWeloginLine.Fill({n, ppp.user, ppp.password}));
    }
  }
}

void ShowSetUp(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "ppp config");
  PrintSetUp(context);
}

void CatFile(CommandContext& context, const CommandArgs& args) {
  if (args.words.size() != 1) return Usage(context, "fm cat FILE");
  if (args.words[0] != "initppp") {
    context.Print("ERROR: no file " + args.words[0]);
    return;
  }
  PrintSetUp(context);
}

// "ppp N pvc VPI VCI [ip]", "ppp N pppoe VPI VCI", "ppp N welogin USER
// PASSWORD", "ppp N interface I", "ppp N tunnel T", "ppp N enableprimarydns
// relay", "ppp N gateway local", "ppp N enable", "ppp N llc 0|1",
// "ppp N echo every SECONDS". The line is checked whole before the channel
// changes.
void Ppp(CommandContext& context, const CommandArgs& args) {
  constexpr std::string_view kForm =
      "ppp N pvc|pppoe|welogin|interface|tunnel|enableprimarydns|gateway|enable|llc|echo ...";
  const std::vector<std::string>& w = args.words;
  const std::optional<int> number =
      w.size() >= 2 ? ParseNumber(w[0], 1, kMaxPppChannel) : std::nullopt;
  if (!number) return Usage(context, kForm);
  const std::string& what = w[1];
  const std::vector<std::string> rest(w.begin() + 2, w.end());
  const auto pvcWords = [&] {
    return rest.size() >= 2 ? ParsePvc(rest[0] + "/" + rest[1], '/') : std::nullopt;
  };

  if (what == "pvc" || what == "pppoe") {
    const auto pvc = pvcWords();
    const bool tail = what == "pvc" ? (rest.size() == 2 || (rest.size() == 3 && rest[2] == "ip"))
                                    : rest.size() == 2;
    if (!pvc || !tail) return Usage(context, "ppp N pvc VPI VCI ip | ppp N pppoe VPI VCI");
    PppChannel& ppp = PppChannelOf(context.state, *number);
    ppp.service = what;
    ppp.vpi = pvc->first;
    ppp.vci = pvc->second;
  } else if (what == "welogin") {
    if (rest.size() != 2) return Usage(context, "ppp N welogin USER PASSWORD");
    PppChannel& ppp = PppChannelOf(context.state, *number);
    ppp.user = rest[0];
    ppp.password = rest[1];
  } else if (what == "interface" || what == "tunnel") {
    const auto value = rest.size() == 1 ? ParseNumber(rest[0], 0, kMaxPppChannel) : std::nullopt;
    if (!value) return Usage(context, "ppp N " + what + " NUMBER");
    PppChannel& ppp = PppChannelOf(context.state, *number);
    (what == "interface" ? ppp.interfaceNumber : ppp.tunnelNumber) = *value;
  } else if (what == "enableprimarydns" && rest == std::vector<std::string>{"relay"}) {
    PppChannelOf(context.state, *number).primaryDnsRelay = true;
  } else if (what == "gateway" && rest == std::vector<std::string>{"local"}) {
    PppChannelOf(context.state, *number).gatewayLocal = true;
  } else if (what == "enable" && rest.empty()) {
    PppChannelOf(context.state, *number).enabled = true;
  } else if (what == "llc" && rest.size() == 1 && (rest[0] == "0" || rest[0] == "1")) {
    PppChannelOf(context.state, *number).llc = rest[0] == "1";
  } else if (what == "echo" && rest.size() == 2 && rest[0] == "every" &&
             ParseNumber(rest[1], 0, kMaxEchoSeconds)) {
    PppChannelOf(context.state, *number).echoEverySeconds =
        *ParseNumber(rest[1], 0, kMaxEchoSeconds);
  } else {
    Usage(context, kForm);
  }
}

// "ppp interface N localip ADDRESS": the channel's own WAN address.
void LocalIp(CommandContext& context, const CommandArgs& args) {
  const std::vector<std::string>& w = args.words;
  const std::optional<int> number =
      w.size() == 3 ? ParseNumber(w[0], 1, kMaxPppChannel) : std::nullopt;
  if (!number || w[1] != "localip" || !IsDottedQuad(w[2])) {
    return Usage(context, "ppp interface N localip ADDRESS");
  }
  PppChannelOf(context.state, *number).localIp = w[2];
}

void ResetPpp(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "config reset ppp");
  context.state.ppp = DefaultRouterState().ppp;
}

// --- PPTP ---

void ListPptp(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "pptp list");
  const PptpSettings& pptp = context.state.pptp;
  context.Print(kPptpBindLine.Fill({pptp.bindAddress.empty() ? "none" : pptp.bindAddress}));
  for (const PptpTunnel& tunnel : pptp.tunnels) {
    context.Print(kPptpTunnelLine.Fill({std::to_string(tunnel.number), tunnel.mode}));
  }
}

void BindPptp(CommandContext& context, const CommandArgs& args) {
  const std::vector<std::string>& w = args.words;
  if (w.size() != 1 || (w[0] != "none" && !IsDottedQuad(w[0]))) {
    return Usage(context, "pptp bind none|ADDRESS");
  }
  context.state.pptp.bindAddress = w[0] == "none" ? "" : w[0];
}

// "pptp N create listen", "pptp N delete" (nothing to delete is no error:
// the console clears the tunnel before every set-up).
void Pptp(CommandContext& context, const CommandArgs& args) {
  const std::vector<std::string>& w = args.words;
  const std::optional<int> number = !w.empty() ? ParseNumber(w[0], 1, kMaxTunnel) : std::nullopt;
  std::vector<PptpTunnel>& tunnels = context.state.pptp.tunnels;
  const auto same = [&](const PptpTunnel& tunnel) { return tunnel.number == number; };
  if (number && w.size() == 2 && w[1] == "delete") {
    std::erase_if(tunnels, same);
  } else if (number && w.size() == 3 && w[1] == "create" && w[2] == "listen") {
    if (std::any_of(tunnels.begin(), tunnels.end(), same)) {
      context.Print("ERROR: tunnel " + w[0] + " already exists");
      return;
    }
    tunnels.push_back({*number, "listen"});
  } else {
    Usage(context, "pptp N create listen | pptp N delete");
  }
}

// --- saving ---

// The channels after "config reset ppp", each from its "llc" line (which
// every channel has, so even an empty channel comes back), then the
// bind address and the tunnels.
void SavePpp(const RouterState& state, std::vector<std::string>& lines) {
  const RouterState factory = DefaultRouterState();
  if (state.ppp != factory.ppp) {
    lines.push_back("config reset ppp");
    for (const PppChannel& ppp : state.ppp) {
      const std::string n = "ppp " + std::to_string(ppp.number) + " ";
      lines.push_back(n + "llc " + (ppp.llc ? "1" : "0"));
      const std::string pvc = std::to_string(ppp.vpi) + " " + std::to_string(ppp.vci);
      if (ppp.service == "pvc") lines.push_back(n + "pvc " + pvc + " ip");
      if (ppp.service == "pppoe") lines.push_back(n + "pppoe " + pvc);
      if (!ppp.localIp.empty()) {
        lines.push_back("ppp interface " + std::to_string(ppp.number) + " localip " + ppp.localIp);
      }
      if (!ppp.user.empty()) lines.push_back(n + "welogin " + ppp.user + " " + ppp.password);
      if (ppp.primaryDnsRelay) lines.push_back(n + "enableprimarydns relay");
      if (ppp.gatewayLocal) lines.push_back(n + "gateway local");
      if (ppp.enabled) lines.push_back(n + "enable");
      if (ppp.echoEverySeconds > 0) {
        lines.push_back(n + "echo every " + std::to_string(ppp.echoEverySeconds));
      }
      if (ppp.interfaceNumber) {
        lines.push_back(n + "interface " + std::to_string(*ppp.interfaceNumber));
      }
      if (ppp.tunnelNumber) lines.push_back(n + "tunnel " + std::to_string(*ppp.tunnelNumber));
    }
  }
  if (state.pptp != factory.pptp) {
    const std::string& bind = state.pptp.bindAddress;
    lines.push_back("pptp bind " + (bind.empty() ? std::string("none") : bind));
    for (const PptpTunnel& tunnel : state.pptp.tunnels) {
      lines.push_back("pptp " + std::to_string(tunnel.number) + " create " + tunnel.mode);
    }
  }
}

}  // namespace

void AddPppFamily(CommandRegistry& registry) {
  registry.Add("ppp", Ppp);
  registry.Add("ppp interface", LocalIp);
  registry.Add("ppp config", ShowSetUp);
  registry.Add("fm cat", CatFile);
  registry.Add("config reset ppp", ResetPpp);
  registry.Add("pptp", Pptp);
  registry.Add("pptp list", ListPptp);
  registry.Add("pptp bind", BindPptp);
  registry.AddSaver(SavePpp);
}

}  // namespace quorvik::sim
