#include "frontends/text/cli/subcommand.h"

namespace quorvik {

// The rows, each defined in its subcommand's file.
extern const SubcommandRow kExecRow, kSaveRow, kSnapshotRow, kDiffRow, kDiscardRow, kRestoreRow,
    kMonitorRow, kRunRow;

const std::vector<const SubcommandRow*>& SubcommandTable() {
  static const std::vector<const SubcommandRow*> table = {
      &kExecRow,    &kSaveRow,    &kSnapshotRow, &kDiffRow,
      &kDiscardRow, &kRestoreRow, &kMonitorRow,  &kRunRow,
  };
  return table;
}

}  // namespace quorvik
