#include "dialogs/clanexitdlg.h"

namespace quorvik {

CLANEXITDLG::CLANEXITDLG(Desktop& desktop) : Dialog(desktop, Form::Load("CLANEXITDLG")) {
  form()["ok"].onClick = [this] { EndDialog(kIdOk); };
}

}  // namespace quorvik
