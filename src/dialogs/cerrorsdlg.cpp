#include "dialogs/cerrorsdlg.h"

namespace quorvik {

CERRORSDLG::CERRORSDLG(Desktop& desktop) : Dialog(desktop, Form::Load("CERRORSDLG")) {
  form()["ok"].onClick = [this] { EndDialog(kIdOk); };
}

}  // namespace quorvik
