// The reading of the router's WAN set-up for the Line Configuration page, as
// pure functions of the listings' reply texts: which of the six
// encapsulations is in force, its PVC, addresses, NAT and PPP settings, and
// whether the router holds more than one WAN PVC.
//
// No channel and no form: the page sends the listings, hands their replies
// in, and shows the settings afterwards. The two listings the read needs
// only for some encapsulations come through LineQueries, asked at most once
// each, "ip route" before "ip ipatm pvc".
//
// The work is linear in the size of the replies.
//
// Five of the listings go out with "\n" alone, the rest with "\r\n": kept
// on purpose, as script_run.h tells.
#pragma once

#include <functional>
#include <string>

#include "dialogs/line_session_state.h"
#include "line/line_settings.h"

namespace quorvik {

// The six listings as SendAndCollect returned them, each from the echo of
// its command on ("ip nat\n", "bridge device\n", "ip device\n",
// "ip subnet\n", "pptp list\r\n", "fm cat initppp\n"); empty when one timed
// out.
struct LineListings {
  std::string natList, bridge, dev, subnet, pptpList, initPpp;
};

// The two listings asked for only in some cases: "ip route\r\n" for the
// remote gateway, "ip ipatm pvc\r\n" for IPoA and for the Routed test of a
// second PVC. Each returns the reply text, empty on a time-out; an unset
// function answers as a time-out.
struct LineQueries {
  std::function<std::string()> ipRoute;
  std::function<std::string()> ipatmPvc;
};

// Reads the listings into the page's settings and the session record: the
// session's flags are reset, the encapsulation is decided (PPPoE, PPPoA,
// then by the bridge ports: Transparent Bridge or Bridged, then Routed or
// IPoA by the devices), its values are read, the address texts are split
// into the settings' boxes (an empty text leaves its boxes as they were),
// the multiple-PVC set-up is detected and what was found is remembered in
// the session's loaded values.
//
// Fields that no rule reaches keep what they held: a value whose line is
// missing stays as it was (normally empty), and when nothing matches the
// settings show Bridged with empty fields. A mask is converted from the
// router's colon-hex only when its line was found.
void ParseLineConfiguration(const LineListings& listings, const LineQueries& queries,
                            LineSettings& settings, LineSessionState& session);

}  // namespace quorvik
