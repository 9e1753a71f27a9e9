// The command lines of the Line Configuration page's Apply, built as data.
//
// Each function returns a Script (lines, steps of the Wait window's bar and
// pauses, in the order the router must see them) from the page's values
// alone: no channel, no form. The page runs them one after the other with
// RunScript (stopping at the first failure):
//
//   (step)  ClearLineScript()  ProtocolScript(...)  EndScript(...)
//
// showing the Wait window and its first step before the clearing lines and
// the LAN-change notice between the protocol script and the end. Every line
// is complete with its line end; the page's texts go in verbatim (the
// page's validation has already refused text that would split a line).
#pragma once

#include <optional>
#include <string>

#include "dialogs/line_session_state.h"
#include "dialogs/script_run.h"
#include "line/line_settings.h"

namespace quorvik {

// What a protocol's script sets in LineSessionState. The page applies it
// only when the router ran the batch; nullopt leaves the field as it is.
struct LineScriptEffects {
  std::optional<bool> dnsDiscoveryActive;
  std::optional<bool> multiPvcNotTransparent;  // sets multiPvcTransparent to its negation
  bool operator==(const LineScriptEffects&) const = default;
};

// Copies the effects that are set into `state`.
void ApplyLineScriptEffects(const LineScriptEffects& effects, LineSessionState& state);

// The removal lines sent before every new set-up: the ones without "batch
// add" act at once, the others join the batch that the end executes.
Script ClearLineScript();

// The set-up of settings.protocol (with the PPTP variants of PPPoA and
// PPPoE). The address texts come from `texts`: lanIpText, lanMask (sent
// in colon-hex), wanIpText, wanMask
// (colon-hex), gatewayText; each is
// empty when Apply does not compose it. `effects` is overwritten with what
// this protocol sets. An unknown protocol gives an empty script and no
// effects.
Script ProtocolScript(const LineSettings& settings, const LineSessionState& texts,
                      LineScriptEffects& effects);

// The end of Apply after the protocol script. With the LAN address or mask
// changed the router saves and runs the batch on its own and the
// connection is closed ("@close"); otherwise the batch is awaited and the
// console logs in again once the router has run it. Both then finish the
// Wait window's bar.
Script EndScript(bool lanChanged, const std::string& lanIpText);

}  // namespace quorvik
