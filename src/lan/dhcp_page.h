// DhcpPage: the sheet's "DHCP" page, the router's DHCP server (one subnet:
// network ID, mask, address range, gateway, two DNS servers, lease in
// days) and its DNS relay (a static server, or none so that PPP DNS server
// discovery serves).
//
// It reads the router once, at its first showing, after a fresh login
// ("ppp config", "dhcpserver config", "dnsrelay status"). When the login or
// a listing fails, the read stops there with that one box: the page then
// shows no values, every control but "Read again" (hidden otherwise) is
// disabled, and "Read again" logs in afresh and reads again. Apply checks the form in a fixed
// order (the first failure shows one box captioned "Error" and nothing is
// sent), then sends the DHCP server's block with the Wait window when DHCP
// is enabled, and sets or resets the relay. Remove DHCP empties the DHCP
// server. Both run as scripts that stop at the first line the router did
// not take: they then end in one box captioned "Error" that says what
// happened, never in a success box, and UnsavedChanges is set only when a
// change reached the router. A failed fresh login stops them with nothing
// sent.
//
// dnsDiscoveryActive (LineSessionState) ties the page to the Line page: the
// relay check box is usable only while it is 0; Apply and leaving the page
// set it from the relay.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/page_context.h"
#include "lan/dhcp_script.h"
#include "ui/binding.h"
#include "ui/dialog.h"

namespace quorvik {

class RouterSession;
class Clock;
class LineSessionState;
struct UnsavedChanges;

class DhcpPage : public Page {
 public:
  static constexpr std::uint32_t kReadTimeoutMs = 5000;

  explicit DhcpPage(const PageContext& context);

  void Opened() override;
  void Shown() override;
  void Leaving() override;

  // The four handlers.
  void OnApply();
  void OnRemoveDhcp();
  void OnEnableDhcp();
  void OnEnableRelay();
  // "Read again", shown once the page's read has failed.
  void OnReadAgain();

  const DhcpValues& values() const { return values_; }

  // A page that only reads (a snapshot of the router): its opening leaves
  // out the one change it would send, the relay reset of a router with
  // neither server nor relay; it shows what it would show after it.
  void SetReadOnly() { readOnly_ = true; }

 private:
  void readForm() { binding_.Read(); }
  void showForm() { binding_.Show(); }
  void EnableDhcpFields(bool enable);
  void EnablePrimary(bool enable);
  // The relay check box is usable only while dnsDiscoveryActive is false.
  void EnableRelayCheck();
  // A fresh login, then the three listings; false when one failed (its box
  // shown): the page then shows no values, and only "Read again" is usable.
  bool ReadDhcpConfiguration();
  // A fresh login; false (with the one closing box shown) when it failed.
  bool Relogin();

  PageContext context_;
  bool opening_ = false;  // the page's first read is running
  RouterSession& router_;
  Clock& clock_;
  UnsavedChanges& unsavedChanges_;
  LineSessionState& session_;
  DhcpValues values_;
  FormBinding binding_;
  bool readOnly_ = false;
  bool readFailed_ = false;  // the last read of the router failed
};

}  // namespace quorvik
