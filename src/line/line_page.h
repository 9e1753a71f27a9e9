// LinePage: the sheet's "Line Configuration" page.
//
// When first shown it reads the router's WAN set-up with six listings,
// decides which of the six encapsulations is in force, fills the form and
// records what it found in the run's LineSessionState. Each encapsulation
// has a control rule (which controls are usable, which values it forces);
// the check boxes have rules of their own. "Apply" validates the form and
// rewrites the router's WAN set-up with the encapsulation's script; when
// the LAN address or mask changed it also saves the router's configuration
// and ends the program, since the console can no longer reach the router
// where it was. "Inbound" opens the inbound NAT rules; "Multiple PVC" the
// table of every PVC.
//
// The first read stops at the first listing that fails (one box: the
// channel's, which names the command). The page then shows nothing it
// could not read: its controls stay disabled, Apply with them, and its
// "Read again" button, hidden otherwise, logs in afresh and reads again.
//
// Apply never claims a change that did not happen: a failed login stops it
// before anything is sent; the first line that cannot be sent, or an
// awaited batch line that times out, stops the script and ends in one
// "Error" box; only a batch the router ran counts as a change.
#pragma once

#include <string>
#include <vector>

#include "dialogs/line_session_state.h"
#include "dialogs/page_context.h"
#include "line/line_settings.h"
#include "ui/binding.h"
#include "ui/dialog.h"

namespace quorvik {

class LinePage : public Page {
 public:
  static constexpr std::uint32_t kReadTimeoutMs = 5000;

  explicit LinePage(const PageContext& context);

  void Opened() override;
  void Shown() override;
  void Leaving() override;

  // The page's handlers, as the controls call them.
  void ApplyProtocolControlRule(LineProtocol chosen);
  void OnEnableNat();
  void OnObtainWan();
  void OnEnablePptp();
  void OnDnsDiscovery();
  void OnInbound();
  void OnMultiplePvc();
  void ApplyLineConfiguration();
  void OnReadAgain();

  // Checks the form in its fixed order; on a failure shows exactly one box
  // captioned "Error" and returns false. Works on the fields (read the form
  // first): the boxes that pass are left trimmed there.
  bool ValidateLineForm();

  const LineSettings& settings() const { return settings_; }

 private:
  // False when a listing failed: the page then waits for "Read again".
  bool ReadLineConfiguration();
  void readForm() { binding_.Read(); }
  void showForm() { binding_.Show(); }

  // Rules on fields and controls, without reading or showing the form:
  // the handlers and the protocol rules wrap them.
  void SetProtocolControls(LineProtocol protocol);
  void ObtainRule();
  void PptpRule();
  void DnsRule();
  void RoutedRule();
  void SetWanEnabled(bool enabled);
  void SetFramingEnabled(bool enabled);
  void SetEnabled(const char* id, bool enabled);

  // The five address texts of an Apply, from the validated fields.
  void BuildAddressTexts();
  bool RefuseUnsendable(const std::string& text, const char* field);

  PageContext context_;
  LineSessionState& session_;
  LineSettings settings_;
  FormBinding binding_;
  std::vector<bool> enabledAfterRead_;  // the template's states, before the first read
  bool readFailed_ = false;
};

}  // namespace quorvik
