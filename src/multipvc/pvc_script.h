// The script of the Multiple PVC dialog's Apply: the router's whole WAN
// set-up replaced by the PVCs of the table, built as data from the rows and
// the dialog's fields, with no channel.
//
// In order: a fresh login, one step of the Wait window, the clearing lines,
// the LAN lines (or, in transparent-bridge mode, the bridge lines), one
// block of "batch add" lines per row by its Protocol cell, the default
// route, the relay and ping lines, "batch delay 5" and "batch execute"
// awaited, a login after 5000 ms and the closing steps: ten steps of the bar
// in all. Routed and IPoA devices are numbered by position (the k-th routed
// row is wan<k>, the k-th IPoA row wanIPOA<k>); only the first bridged row
// with an address gets the "wandevice" lines. Nothing here saves the
// configuration: the save on close does.
//
// Before anything is built, CheckPvcTable refuses what the router must never
// receive: a PVC cell that is not VPI/VCI with exactly one "/" (only an
// unusual router listing can give one), a cell with a control character, and
// a PPP user name or password that is sent but holds a space, a control
// character or another byte that is not printable ASCII.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialogs/script_run.h"
#include "multipvc/pvc_listing.h"

namespace quorvik {

// A PVC cell of exactly one "/" with text on both sides: the only PVC
// Apply sends (its VPI before the "/", its VCI after).
bool IsWellFormedPvcCell(const std::string& cell);

// Why the table cannot be applied, naming the row or field; empty when it
// can. Shown in a box captioned "Error"; nothing is sent then.
std::string CheckPvcTable(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields);

struct MultiPvcScript {
  Script script;
  // What the router's DNS discovery becomes once the batch has run; empty
  // when no PPP row decides it.
  std::optional<bool> dnsDiscoveryActive;
};

// The pieces, in the order the script sends them. lanOwnDevice: the LAN is a
// device of its own ("lan", every mode but Transparent Bridge), which also
// lets the first bridged row with an address take the bridge's WAN address;
// false: the LAN is bridged with the PVCs ("bridge").
Script ClearPvcConfiguration();
Script PvcLanLines(const MultiPvcOpening& fields, bool lanOwnDevice);
MultiPvcScript PvcRowBlocks(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields,
                            bool lanOwnDevice);
Script PvcTail(const MultiPvcOpening& fields);

// The whole Apply, login first.
MultiPvcScript BuildMultiPvcScript(const std::vector<PvcRow>& rows, const MultiPvcOpening& fields,
                                   bool lanOwnDevice);

}  // namespace quorvik
