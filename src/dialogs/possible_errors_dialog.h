// PossibleErrorsDialog: the "Possible Errors" notice, shown when the router's port
// cannot be reached at login. Three fixed hints and an OK button; OK,
// Escape and the close box all close it.
#pragma once

#include "ui/dialog.h"

namespace quorvik {

class PossibleErrorsDialog : public Dialog {
 public:
  explicit PossibleErrorsDialog(Desktop& desktop);
};

}  // namespace quorvik
