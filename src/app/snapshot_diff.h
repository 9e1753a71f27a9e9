// DiffSnapshots: what differs between two snapshots, for people to read.
//
// Section by section, in A's order and then the sections only B has: the
// section's header, then "- KEY = VALUE" for each entry of A that B lacks
// and "+ KEY = VALUE" for each entry of B that A lacks, as the file writes
// them. Entries are compared as lines, in order (a list row is one line):
// where A and B part, A's lines come first, then B's. A line that goes in
// one place and comes back in another is no difference, except in the
// Multiple PVC table, whose rows keep their order (RowsKeepTheirOrder):
// there such a row is one "# row I of A is row J of B: KEY = VALUE" line.
// No "- " line is ever the same as a "+ " line. A section that only
// one of them holds is headed by a "# only in A" (or B) line. Comments and
// empty lines play no part. The text is empty when the two are the same.
// Bytes a snapshot writes escaped but a file holds as they are (NUL, ESC,
// bytes above 0x7e) are shown escaped, as EscapeBytes writes them.
#pragma once

#include <string>

#include "app/snapshot_text.h"

namespace quorvik {

std::string DiffSnapshots(const Snapshot& a, const Snapshot& b);

}  // namespace quorvik
