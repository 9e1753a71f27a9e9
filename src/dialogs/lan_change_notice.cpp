#include "dialogs/lan_change_notice.h"

namespace quorvik {

LanChangeNotice::LanChangeNotice(Desktop& desktop)
    : Dialog(desktop, Form::Load("LanChangeNotice")) {
  form()["ok"].onClick = [this] { Close(kOk); };
}

}  // namespace quorvik
