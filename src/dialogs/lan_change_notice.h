// LanChangeNotice: the notice shown after the router's LAN address has moved
// to another subnet, just before the program ends. Only its OK button
// closes it (Enter presses OK, the default button); Escape and the close
// box do nothing, so the user cannot miss it.
#pragma once

#include "ui/dialog.h"

namespace quorvik {

class LanChangeNotice : public Dialog {
 public:
  explicit LanChangeNotice(Desktop& desktop);
  void EscapePressed() override {}
  void CloseBoxClicked() override {}
};

}  // namespace quorvik
