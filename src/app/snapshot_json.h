// Snapshots as JSON: the same Snapshot (snapshot_text.h) as one JSON
// object, a key per section in the snapshot's order:
//
//   {
//     "Line Configuration": {
//       "Protocol": "RFC2516 (PPPoE)",
//       "Password": "********"
//     },
//     "Route Table": [
//       {"Label": "office", "Dest IP": "10.1.0.0", "Next Hop": "192.168.1.254", "Mask":
//       "ff:ff:0:0"}
//     ]
//   }
//
// A page of fields (Line Configuration, DHCP, DSL Monitoring, About) is an
// object of label -> value; a list page (Inbound, Multiple PVC, Route
// Table, SNMP) is an array of rows, each an object of column -> cell, one
// row a line. Values are the raw texts (JSON escapes them); one that is not
// valid UTF-8 is {"escaped": TEXT} as in the records (ui/record.h). Secrets
// are as in the text form (kSecretMask unless taken with them). The text
// form's comments are not kept.
//
// The file is read back into the same Snapshot: ParseSnapshotJson names the
// line of what it cannot take ("line N ..."), as ParseSnapshot does.
//
// DiffSnapshotsJson: one object, a key per section that differs: for a list
// page {"added": [rows], "removed": [rows]} (rows as multisets: the same
// row twice in A and once in B is one removed), for a page of fields
// {"changed": {label: [old, new]}} (null for a side that lacks the label).
// A section only one side has counts as empty on the other. "{}" when the
// two hold the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/snapshot_text.h"

namespace quorvik {

// Whether a section is a list page's: its entries are rows.
bool IsListSection(std::string_view name);

// Whether the text is a JSON snapshot rather than a text one: its first
// byte that is no white space is '{'.
bool LooksLikeJsonSnapshot(std::string_view text);

// The JSON text, ending in a line end. The same snapshot always gives the
// same bytes.
std::string FormatSnapshotJson(const Snapshot& snapshot);

// The snapshot in the JSON text; nullopt with `error` set ("line N ...")
// when it is no JSON snapshot.
std::optional<Snapshot> ParseSnapshotJson(std::string_view text, std::string& error);

// The difference as one line of JSON; "{}" when there is none.
std::string DiffSnapshotsJson(const Snapshot& a, const Snapshot& b);

}  // namespace quorvik
