#include "lan/dhcp_page.h"

#include "dialogs/change_runner.h"
#include "dialogs/line_session_state.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "lan/dhcp_listing.h"
#include "reply/reply_text.h"
#include "ui/desktop.h"
#include "wan/ipv4.h"

namespace quorvik {

namespace {

constexpr char kErrorCaption[] = "Error";
constexpr char kReadAgain[] = "readAgain";

// An empty dotted form (not listed) leaves its boxes as they are; one that
// is not four octets is shown empty, so Apply's checks ask for it before it
// goes back.
void SplitInto(const std::string& dotted, AddressBoxes& boxes) {
  if (dotted.empty()) return;
  AddressReading::Parsed(Ipv4::FromQuad(dotted, '.')).ShowIn(boxes);
}

}  // namespace

DhcpPage::DhcpPage(const PageContext& context)
    : Page(context.desktop, Form::Load("DhcpPage")),
      context_(context),
      router_(context.router),
      clock_(context.clock),
      unsavedChanges_(context.unsavedChanges),
      session_(context.lineSession),
      binding_(form()) {
  binding_.Check("enableDhcp", values_.dhcpEnabled)
      .Check("enableRelay", values_.relayEnabled)
      .Address("networkId", values_.networkId)
      .Address("subnetMask", values_.subnetMask)
      .Address("rangeStart", values_.rangeStart)
      .Address("rangeEnd", values_.rangeEnd)
      .Address("gateway", values_.gateway)
      .Address("primaryDns", values_.primaryDns)
      .Address("secondaryDns", values_.secondaryDns)
      .Text("lease", values_.lease);
  form()["apply"].onClick = [this] { OnApply(); };
  form()["removeDhcp"].onClick = [this] { OnRemoveDhcp(); };
  form()["enableDhcp"].onClick = [this] { OnEnableDhcp(); };
  form()["enableRelay"].onClick = [this] { OnEnableRelay(); };
  form()[kReadAgain].onClick = [this] { OnReadAgain(); };
}

void DhcpPage::Opened() {
  ReadDhcpConfiguration();
}

void DhcpPage::OnReadAgain() {
  if (ReadDhcpConfiguration()) Shown();
}

bool DhcpPage::ReadDhcpConfiguration() {
  // A fresh login first. The first listing that fails (or the login) has
  // told so in its one box and ends the read: a router that does not
  // answer one listing does not answer the next.
  RouterRead read = router_.StartRead(desktop());
  const auto listing = [&read](const char* line) {
    return read.Listing(RouterListing::Reply(line, kReadTimeoutMs));
  };
  const std::string ppp = listing("ppp config\r\n");
  const std::string dhcp = listing("dhcpserver config\r\n");
  const std::string relay = listing("dnsrelay status\r\n");
  readFailed_ = !read.ok();
  if (readFailed_) {
    // Nothing read, nothing to apply: the page shows no values and only
    // "Read again" can be used.
    values_ = DhcpValues{};
    showForm();
    for (Control& c : form().controls()) {
      if (c.kind != ControlKind::kText) c.enabled = false;
    }
    form()[kReadAgain].flags.hidden = false;
    form()[kReadAgain].enabled = true;
    return false;
  }
  form()[kReadAgain].flags.hidden = true;
  for (const char* id : {"enableDhcp", "apply", "removeDhcp"}) form()[id].enabled = true;

  const DhcpPageReading reading = ReadDhcpPage(ppp, dhcp, relay);
  const DhcpServerListing& server = reading.server;
  values_.dhcpEnabled = server.dhcpEnabled;
  values_.relayEnabled = reading.relayEnabled;
  values_.lease = server.lease;
  SplitInto(server.networkId, values_.networkId);
  SplitInto(server.rangeStart, values_.rangeStart);
  SplitInto(server.rangeEnd, values_.rangeEnd);
  SplitInto(server.subnetMask, values_.subnetMask);
  SplitInto(server.gateway, values_.gateway);
  SplitInto(server.primaryDns, values_.primaryDns);
  SplitInto(server.secondaryDns, values_.secondaryDns);
  showForm();

  // With DHCP and the relay both off, the relay rule resets the relay.
  opening_ = true;
  OnEnableRelay();
  opening_ = false;
  OnEnableDhcp();

  session_.dnsDiscoveryActive = reading.pppDiscoversDns;
  EnableRelayCheck();
  if (session_.dnsDiscoveryActive) values_.relayEnabled = 0;
  showForm();
  return true;
}

void DhcpPage::Shown() {
  // A page that could not read the router has nothing to take in.
  if (readFailed_) return;
  EnableRelayCheck();
  showForm();
}

void DhcpPage::Leaving() {
  if (readFailed_) return;
  readForm();
  session_.dnsDiscoveryActive = values_.relayEnabled == 0;
}

void DhcpPage::OnEnableDhcp() {
  readForm();
  if (values_.dhcpEnabled != 0) {
    EnablePrimary(true);
    EnableDhcpFields(true);
  } else {
    if (values_.relayEnabled == 0) EnablePrimary(false);
    EnableDhcpFields(false);
  }
  showForm();
}

void DhcpPage::OnEnableRelay() {
  readForm();
  if (values_.relayEnabled != 0) {
    EnablePrimary(true);
  } else if (values_.dhcpEnabled == 0) {
    EnablePrimary(false);
    // The channel shows its own message when the reset goes wrong. Read
    // only (a snapshot's read), nothing is sent.
    if (!readOnly_) {
      ChangeOptions options = ChangeOptions::OwnFailureBox();
      options.policy = ScriptPolicy::kGoOn;
      options.marksUnsaved = !opening_;
      RunChange(context_, Script().Await(kDnsRelayResetLine, kDnsRelayResetTimeoutMs), options);
    }
    values_.primaryDns = {};
    session_.dnsDiscoveryActive = true;
  }
  showForm();
}

void DhcpPage::OnApply() {
  readForm();
  if (!Relogin()) return;

  DhcpApplyPlan plan;
  if (const auto error = CheckDhcpApply(values_, plan)) {
    desktop().MessageBox(*error, kErrorCaption);
    return;
  }

  const std::optional<ScriptOutcome> outcome = RunChange(
      context_, DhcpApplyScript(plan),
      plan.dhcpEnabled ? ChangeOptions::Waiting("Please wait a moment while setting dhcp server.")
                       : ChangeOptions());
  if (!outcome || !outcome->ok) return;
  session_.dnsDiscoveryActive = !plan.relayEnabled;
  desktop().MessageBox("Configuration Successful", "Complete");
}

void DhcpPage::OnRemoveDhcp() {
  if (!desktop().AskYesNo("The router's DHCP server will be removed: computers on the LAN will "
                          "no longer get their addresses from it. Remove it?",
                          "Warning")) {
    return;
  }
  readForm();
  const bool relayEnabled = values_.relayEnabled != 0;
  const std::optional<ScriptOutcome> outcome =
      RunChange(context_, DhcpRemoveScript(relayEnabled),
                ChangeOptions::Waiting("Please wait a moment while removing dhcp server."));
  // On a failure the form keeps what it shows: the router may still hold it.
  if (!outcome || !outcome->ok) return;
  if (!relayEnabled) values_.primaryDns = {};
  desktop().MessageBox("DHCP Removed Successfully", "Done");

  for (AddressBoxes* boxes : {&values_.networkId, &values_.subnetMask, &values_.gateway,
                              &values_.secondaryDns, &values_.rangeStart, &values_.rangeEnd}) {
    *boxes = {};
  }
  values_.lease.clear();
  values_.dhcpEnabled = 0;
  showForm();
  OnEnableDhcp();
}

bool DhcpPage::Relogin() {
  // Run as a script so that a failed login ends like a failed line: in one
  // box that says nothing was sent. A login sends no change: no preview.
  ChangeAction login(context_, ChangeOptions());
  login.Run(Script().Reconnect(0));
  return login.Finish().ok;
}

void DhcpPage::EnableDhcpFields(bool enable) {
  for (const char* id :
       {"secondaryDns", "subnetMask", "networkId", "rangeEnd", "rangeStart", "gateway", "lease"}) {
    form()[id].enabled = enable;
  }
}

void DhcpPage::EnablePrimary(bool enable) {
  form()["primaryDns"].enabled = enable;
}

void DhcpPage::EnableRelayCheck() {
  form()["enableRelay"].enabled = !session_.dnsDiscoveryActive;
}

}  // namespace quorvik
