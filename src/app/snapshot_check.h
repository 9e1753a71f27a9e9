// CheckSnapshotFile: whether a snapshot can be restored as it stands, found
// from the file alone, before anything is sent to the router.
//
// Every section must be one the console has (ParseSnapshot sees to that),
// and every entry's key one its page or dialog labels (FieldKey of the
// controls SnapshotSpec names); a field's key at most once; every field of a
// page present (its value may be kSecretMask where the field is a secret).
// Each value, and each cell of each list row, must pass the checks the page
// applies to what a person types into it:
//   every value       no control characters;
//   check box         "on" or "off"; radio group: one of its buttons' labels;
//   address           empty, or four octets A.B.C.D;
//   Line page         VPI 0..255, VCI 0..65535, digits only; a Channel of
//                     digits; User Name and Password words the router takes
//                     (no spaces, no '>', at most 63 characters);
//   DHCP page         a Lease Live of days the page can send;
//   Route Table rows  as the page's Add checks them (RouteAddLine: a label
//                     of one word, addresses, a colon-hex mask);
//   SNMP rows         Read or Write, a community of one word (unless
//                     masked), an address or none (SnmpAddLine);
//   Inbound rows      a WAN interface the Inbound dialog adds rules on, a
//                     port of digits (at most 11) "/" TCP or UDP, a host
//                     address;
//   Multiple PVC rows at most eight; a known Protocol, NAT and Framing Mode;
//                     the PVC "VPI/VCI" in the router's ranges; the IP, the
//                     Subnet and the RemoteIp an address (or the texts the
//                     table itself shows: empty, "dhcp" for the IP, " ").
// Nothing else is read from the router, so a page's checks that depend on
// what the router has (a rule's interface against the line's encapsulation,
// the DHCP range against the LAN) are left to the restore's own dry pass.
#pragma once

#include <string>
#include <vector>

#include "app/snapshot_text.h"

namespace quorvik {

struct SnapshotFault {
  int line = 0;  // where it stands in the file; 0 when not known
  std::string text;
};

// Every fault, section by section in the file's order (a section's
// missing fields after its entries' faults). `places` gives the lines (from
// ParseSnapshot); without them each fault names its section and key.
std::vector<SnapshotFault> CheckSnapshotFile(const Snapshot& file,
                                             const SnapshotPlaces* places = nullptr);

}  // namespace quorvik
