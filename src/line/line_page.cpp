#include "line/line_page.h"

#include <array>
#include <vector>

#include "dialogs/change_runner.h"
#include "dialogs/lan_change_notice.h"
#include "dialogs/router_session.h"
#include "dialogs/script_run.h"
#include "dialogs/unsaved_changes.h"
#include "dialogs/wait_window.h"
#include "lan/inbound_dialog.h"
#include "line/line_listing.h"
#include "line/line_script.h"
#include "line/pvc_opening.h"
#include "multipvc/multi_pvc_dialog.h"
#include "platform/settings_store.h"
#include "reply/reply_text.h"
#include "ui/desktop.h"
#include "wan/ipv4.h"

namespace quorvik {

namespace {

constexpr char kAddressValue[] = "IPAddress";

constexpr std::array<const char*, kLineProtocolCount> kProtocolIds = {
    "protoBridged", "protoRouted", "protoIpoa", "protoPppoa", "protoPppoe", "protoTransparent"};

}  // namespace

LinePage::LinePage(const PageContext& context)
    : Page(context.desktop, Form::Load("LinePage")),
      context_(context),
      session_(context.lineSession),
      binding_(form()) {
  binding_.Radio({kProtocolIds.begin(), kProtocolIds.end()}, settings_.protocol)
      .Text("vci", settings_.vci)
      .Text("vpi", settings_.vpi)
      .Check("enableNat", settings_.natEnabled)
      .Text("channel", settings_.channel)
      .Text("userName", settings_.userName)
      .Text("password", settings_.password)
      .Radio({"framingLlc", "framingVcmux"}, settings_.framing)
      .Check("obtainWan", settings_.obtainWanAutomatically)
      .Address("lanIp", settings_.lanIpBoxes)
      .Address("lanMask", settings_.lanMaskBoxes)
      .Address("wanIp", settings_.wanIpBoxes)
      .Address("gateway", settings_.gatewayBoxes)
      .Address("wanMask", settings_.wanMaskBoxes)
      .Check("enablePptp", settings_.pptpEnabled)
      .Check("dnsDiscovery", settings_.dnsServerDiscovery);

  for (int p = 0; p < kLineProtocolCount; ++p) {
    form()[kProtocolIds[p]].onClick = [this, p] {
      ApplyProtocolControlRule(static_cast<LineProtocol>(p));
    };
  }
  form()["enableNat"].onClick = [this] { OnEnableNat(); };
  form()["obtainWan"].onClick = [this] { OnObtainWan(); };
  form()["enablePptp"].onClick = [this] { OnEnablePptp(); };
  form()["dnsDiscovery"].onClick = [this] { OnDnsDiscovery(); };
  form()["inbound"].onClick = [this] { OnInbound(); };
  form()["multiPvc"].onClick = [this] { OnMultiplePvc(); };
  form()["apply"].onClick = [this] { ApplyLineConfiguration(); };
  form()["readAgain"].onClick = [this] { OnReadAgain(); };

  session_.ClearAddressTexts();
}

// --- Reading --------------------------------------------------------------

void LinePage::Opened() {
  ReadLineConfiguration();
}

bool LinePage::ReadLineConfiguration() {
  // While the read runs the page shows its controls disabled: empty boxes
  // that took input would pass for the router's values.
  if (enabledAfterRead_.empty()) {
    for (const Control& c : form().controls()) enabledAfterRead_.push_back(c.enabled);
  }
  for (Control& c : form().controls()) c.enabled = false;
  form()["readAgain"].flags.hidden = true;
  desktop().Repaint(*this);

  RouterSession& router = context_.router;
  // The first listing that fails has told so in its box and ends the read:
  // a router that does not answer one listing does not answer the next.
  RouterRead read = router.StartRead(desktop(), RouterSession::Login::kAsIs);
  const auto listing = [&read](const char* command) {
    return read.Listing(RouterListing::Reply(command, kReadTimeoutMs));
  };
  LineListings listings;
  listings.natList = listing("ip nat\n");
  listings.bridge = listing("bridge device\n");
  listings.dev = listing("ip device\n");
  listings.subnet = listing("ip subnet\n");
  listings.pptpList = listing("pptp list\r\n");
  listings.initPpp = listing("fm cat initppp\n");
  LineQueries queries;
  queries.ipRoute = [listing] { return listing("ip route\r\n"); };
  queries.ipatmPvc = [listing] { return listing("ip ipatm pvc\r\n"); };

  // Read into copies: nothing of a read that failed part way is kept.
  LineSettings fromRouter = settings_;
  LineSessionState session = session_;
  if (read.ok()) ParseLineConfiguration(listings, queries, fromRouter, session);
  readFailed_ = !read.ok();
  if (readFailed_) {
    // Nothing read, nothing to apply: only "Read again" can be used.
    form()["readAgain"].flags.hidden = false;
    form()["readAgain"].enabled = true;
    return false;
  }
  settings_ = fromRouter;
  session_ = session;
  for (std::size_t i = 0; i < enabledAfterRead_.size(); ++i) {
    form().controls()[i].enabled = enabledAfterRead_[i];
  }
  // The PPP password is a secret like the login password.
  router.AddSecret(settings_.password);
  showForm();

  // The found protocol's rule runs as if its button had just been chosen.
  const LineProtocol found = settings_.protocol;
  settings_.protocol =
      found == LineProtocol::kBridged ? LineProtocol::kRouted : LineProtocol::kBridged;
  ApplyProtocolControlRule(found);
  return true;
}

void LinePage::OnReadAgain() {
  // A fresh login: the connection the failed read used may be gone, or
  // still carry the answers it did not wait for. A login that fails has
  // told why in its box.
  if (!context_.router.LogInAfresh()) return;
  if (ReadLineConfiguration()) Shown();
}

void LinePage::Shown() {
  // A page that could not read the router has nothing to take in.
  if (readFailed_) return;
  readForm();
  session_.lanIpText = JoinQuad(settings_.lanIpBoxes, ".");
  settings_.lanIpAtActivation = session_.lanIpText;
  settings_.lanMaskAtActivation = Ipv4::FromBoxes(settings_.lanMaskBoxes);
  if (IsPppProtocol(settings_.protocol)) {
    SetEnabled("dnsDiscovery", session_.dnsDiscoveryActive && !settings_.pptpEnabled);
  }
  showForm();
}

void LinePage::Leaving() {
  if (readFailed_) return;
  readForm();
  session_.dnsDiscoveryActive = settings_.dnsServerDiscovery;
}

// --- Control rules ----------------------------------------------------------

void LinePage::SetEnabled(const char* id, bool enabled) {
  form()[id].enabled = enabled;
}

void LinePage::SetWanEnabled(bool enabled) {
  for (const char* id : {"wanIp", "wanMask", "gateway"}) SetEnabled(id, enabled);
}

void LinePage::SetFramingEnabled(bool enabled) {
  SetEnabled("framingLlc", enabled);
  SetEnabled("framingVcmux", enabled);
}

void LinePage::SetProtocolControls(LineProtocol p) {
  using P = LineProtocol;
  const bool ppp = IsPppProtocol(p);
  SetEnabled("multiPvc", true);
  SetEnabled("lanIp", true);
  SetEnabled("lanMask", true);
  // Bridged and PPPoA leave the WAN boxes to the Obtain rule.
  if (p == P::kRouted || p == P::kIPoA) SetWanEnabled(true);
  if (p == P::kPPPoE || p == P::kTransparentBridge) SetWanEnabled(false);
  SetFramingEnabled(p != P::kIPoA && p != P::kPPPoE);
  SetEnabled("enableNat", p != P::kTransparentBridge);
  SetEnabled("inbound", p != P::kTransparentBridge && settings_.natEnabled);
  SetEnabled("userName", ppp);
  SetEnabled("password", ppp);
  SetEnabled("channel", false);
  SetEnabled("obtainWan", p == P::kPPPoA);
  SetEnabled("enablePptp", ppp);
  SetEnabled("dnsDiscovery", false);
}

void LinePage::ObtainRule() {
  if (settings_.obtainWanAutomatically || settings_.pptpEnabled) {
    SetWanEnabled(false);
    settings_.wanIpBoxes = {};
    settings_.wanMaskBoxes = {};
    settings_.gatewayBoxes = {};
  } else {
    SetWanEnabled(true);
  }
}

void LinePage::PptpRule() {
  if (settings_.pptpEnabled) {
    for (const char* id :
         {"userName", "password", "enableNat", "inbound", "channel", "dnsDiscovery", "obtainWan"}) {
      SetEnabled(id, false);
    }
    SetFramingEnabled(false);
    SetWanEnabled(false);
    settings_.natEnabled = false;
    settings_.obtainWanAutomatically = false;
    settings_.userName.clear();
    settings_.password.clear();
    session_.pptpTunnelActive = true;
  } else {
    session_.pptpTunnelActive = false;
    for (const char* id : {"userName", "password", "enableNat", "inbound"}) SetEnabled(id, true);
    SetEnabled("channel", false);
    if (settings_.protocol == LineProtocol::kPPPoA) {
      SetFramingEnabled(true);
      SetWanEnabled(true);
      SetEnabled("obtainWan", true);
    } else {
      SetFramingEnabled(false);
    }
    if (session_.dnsDiscoveryActive) SetEnabled("dnsDiscovery", true);
  }
}

void LinePage::DnsRule() {
  if (settings_.dnsServerDiscovery) {
    SetEnabled("enablePptp", false);
    settings_.pptpEnabled = false;
  } else {
    SetEnabled("enablePptp", true);
  }
}

void LinePage::RoutedRule() {
  const LineProtocol before = settings_.protocol;
  readForm();
  if (settings_.protocol == before) return;
  SetProtocolControls(LineProtocol::kRouted);
  settings_.dnsServerDiscovery = false;
  showForm();
}

void LinePage::ApplyProtocolControlRule(LineProtocol chosen) {
  using P = LineProtocol;
  if (chosen == P::kIPoA) {
    // The Routed rule, with its no-change test; what follows runs even
    // when that stopped early.
    RoutedRule();
    SetEnabled("multiPvc", true);
    SetFramingEnabled(false);
    settings_.dnsServerDiscovery = false;
    showForm();
    return;
  }
  const LineProtocol before = settings_.protocol;
  readForm();
  if (settings_.protocol == before) return;
  SetProtocolControls(chosen);
  switch (chosen) {
    case P::kBridged:
      ObtainRule();
      settings_.dnsServerDiscovery = false;
      break;
    case P::kRouted:
      settings_.dnsServerDiscovery = false;
      break;
    case P::kPPPoA:
    case P::kPPPoE:
      if (session_.dnsDiscoveryActive && !session_.pptpTunnelActive) {
        SetEnabled("dnsDiscovery", true);
      } else {
        SetEnabled("dnsDiscovery", false);
        settings_.dnsServerDiscovery = false;
      }
      DnsRule();
      PptpRule();
      if (chosen == P::kPPPoA) ObtainRule();
      // Empty, so this makes it "1" (assigning a literal trips a GCC 12 warning).
      if (settings_.channel.empty()) settings_.channel.push_back('1');
      if (chosen == P::kPPPoE) {
        SetFramingEnabled(false);
        settings_.framing = FramingMode::kVcMux;
      }
      break;
    case P::kTransparentBridge:
      settings_.natEnabled = false;
      settings_.dnsServerDiscovery = false;
      break;
    case P::kIPoA:
      break;
  }
  showForm();
}

void LinePage::OnEnableNat() {
  readForm();
  SetEnabled("inbound", settings_.natEnabled);
  showForm();
}

void LinePage::OnObtainWan() {
  readForm();
  ObtainRule();
  showForm();
}

void LinePage::OnEnablePptp() {
  readForm();
  PptpRule();
  showForm();
}

void LinePage::OnDnsDiscovery() {
  readForm();
  DnsRule();
  showForm();
}

// --- Buttons ------------------------------------------------------------------

void LinePage::OnInbound() {
  readForm();
  InboundDialog inbound(context_, static_cast<int>(settings_.protocol));
  desktop().RunModal(inbound);
}

void LinePage::OnMultiplePvc() {
  using P = LineProtocol;
  Desktop& d = desktop();
  session_.ClearAddressTexts();
  readForm();
  if (!ValidateLineForm()) return;
  BuildAddressTexts();

  MultiPvcDialog dialog(context_);
  MultiPvcOpening& o = dialog.opening();
  o = OpeningFromLine(settings_, session_);
  const LineSettings& s = settings_;

  // Whether the page holds a PVC the router has not been given yet.
  session_.OpenMultiPvc(HeldLineOf(s, session_.wanIpText));
  if (s.protocol == P::kTransparentBridge) session_.multiPvcTransparent = true;
  if (IsPppProtocol(s.protocol) && session_.linePvcPending) o.pendingPppPvc = true;

  if (session_.multiPvcTransparent && s.protocol != P::kTransparentBridge) {
    if (d.AskYesNo("Multiple PVC configuration set in Transparent Bridge mode would be lost if "
                   "you continue.",
                   "Warning")) {
      session_.transparentBridgeDiscarded = true;
      session_.multiPvcTransparent = false;
    } else {
      session_.linePvcPending = false;
      session_.multiPvcTransparent = true;
      // Back to Transparent Bridge, with its PVC.
      readForm();
      form().SelectRadio("protoTransparent");
      ApplyProtocolControlRule(P::kTransparentBridge);
      settings_.vpi = session_.transparentBridgeVpi;
      settings_.vci = session_.transparentBridgeVci;
      settings_.protocol = P::kTransparentBridge;
      showForm();
    }
  }
  readForm();
  if (settings_.protocol == P::kTransparentBridge) {
    session_.transparentBridgeVpi = settings_.vpi;
    session_.transparentBridgeVci = settings_.vci;
  }
  d.RunModal(dialog);
}

void LinePage::BuildAddressTexts() {
  session_.lanIpText = JoinQuad(settings_.lanIpBoxes, ".");
  // The masks were checked: they hold values.
  session_.lanMask = AddressReading::Of(Ipv4::FromBoxes(settings_.lanMaskBoxes).value_or(Ipv4{}));
  if (!WanAddressesInUse(settings_)) return;
  session_.wanIpText = JoinQuad(settings_.wanIpBoxes, ".");
  session_.wanMask = AddressReading::Of(Ipv4::FromBoxes(settings_.wanMaskBoxes).value_or(Ipv4{}));
  session_.gatewayText = JoinQuad(settings_.gatewayBoxes, ".");
}

void LinePage::ApplyLineConfiguration() {
  Desktop& d = desktop();
  RouterSession& router = context_.router;
  session_.ClearAddressTexts();
  readForm();

  if (!session_.singlePvc) {
    if (d.AskYesNo("The configuration done before is for MultiplePVC if you Apply the "
                   "configuration will change to single PVC",
                   "Warning")) {
      session_.singlePvc = true;
    }
    if (!session_.singlePvc) return;
  }
  if (!ValidateLineForm()) return;
  BuildAddressTexts();
  router.AddSecret(settings_.password);

  // The mask boxes passed the form's checks: they hold a value.
  const std::optional<Ipv4> lanMask = Ipv4::FromBoxes(settings_.lanMaskBoxes);
  const bool lanChanged =
      session_.lanIpText != settings_.lanIpAtActivation || lanMask != settings_.lanMaskAtActivation;
  LineScriptEffects effects;
  // A fresh login first, so that output left unread cannot disturb the script.
  Script setUp;
  setUp.Reconnect(0)
      .Step()
      .Append(ClearLineScript())
      .Append(ProtocolScript(settings_, session_, effects));
  const Script end = EndScript(lanChanged, session_.lanIpText);
  Script whole = setUp;
  if (lanChanged) {
    whole.Note("the router's answers are checked, then a notice: the router moves to " +
               session_.lanIpText + " and the program ends");
  }
  whole.Append(end);

  if (lanChanged &&
      !d.AskYesNo("The router's LAN address will change to " + session_.lanIpText +
                      ". The router saves its set-up and moves there, and Quorvik will end: "
                      "log in again at the new address. Apply?",
                  "Warning")) {
    return;
  }
  ChangeAction action(context_,
                      ChangeOptions::Waiting("Please wait a moment while setting the protocol."));
  if (!action.Confirm(whole)) return;
  if (lanChanged) {
    // The answers to the set-up are read before the notice, so that a refused
    // line stops here with the program still running.
    if (action.Run(setUp).ok) {
      LanChangeNotice notice(d);
      d.RunModal(notice);
      // Once the router has taken the batch it moves to its new address:
      // the console cannot go on where it was.
      if (action.Run(end).batchExecuted) context_.sheet.End();
    }
  } else {
    action.Run(whole);
  }
  if (!action.Finish().ok) return;
  d.MessageBox("Configuration Successful", "Complete");

  ApplyLineScriptEffects(effects, session_);
  settings_.lanIpAtActivation = session_.lanIpText;
  settings_.lanMaskAtActivation = lanMask;
  router.MoveTo(session_.lanIpText);
  if (const SettingsWrite saved = context_.settings.WriteValue(kAddressValue, session_.lanIpText);
      !saved) {
    // The router has taken the change all the same: only the address the
    // next start offers is the old one.
    d.MessageBox("The router's address " + session_.lanIpText + " could not be saved in " +
                     saved.file + ": " + saved.reason +
                     ". The next start offers the address saved before.",
                 "Warning");
  }
  // Every field the router now holds, the encapsulation too (without it
  // the Multiple PVC dialog took an applied encapsulation for a pending
  // PVC).
  session_.RememberApplied(HeldLineOf(settings_, session_.wanIpText));
}

}  // namespace quorvik
