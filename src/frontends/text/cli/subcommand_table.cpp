#include "frontends/text/cli/subcommand.h"

namespace quorvik {

const std::vector<const SubcommandRow*>& SubcommandTable() {
  static const std::vector<const SubcommandRow*> table = {
      &kExecRow, &kSaveRow, &kSnapshotRow, &kDiffRow, &kDiscardRow, &kRestoreRow, &kRunRow,
  };
  return table;
}

}  // namespace quorvik
