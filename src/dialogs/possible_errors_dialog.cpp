#include "dialogs/possible_errors_dialog.h"

namespace quorvik {

PossibleErrorsDialog::PossibleErrorsDialog(Desktop& desktop)
    : Dialog(desktop, Form::Load("PossibleErrorsDialog")) {
  form()["ok"].onClick = [this] { Close(kOk); };
}

}  // namespace quorvik
