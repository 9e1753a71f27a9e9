// The Multiple PVC dialog's opening fields as the Line Configuration page
// hands them over: a pure function of the page's values and the address
// texts its "Multiple PVC" button has just built.
#pragma once

#include "dialogs/line_session_state.h"
#include "line/line_settings.h"
#include "multipvc/pvc_listing.h"

namespace quorvik {

// The WAN address and mask are a single space when the page has none in
// use (PPPoE, Transparent Bridge, PPPoA obtaining it or over PPTP), the WAN
// address "dhcp" when it is obtained (Bridged, PPPoA); the remote IP is the
// gateway for IPoA; the default gateway is the gateway wherever the page
// uses one; `pendingPppPvc` is false (the button decides it afterwards).
MultiPvcOpening OpeningFromLine(const LineSettings& settings, const LineSessionState& texts);

}  // namespace quorvik
