// The window style of this front end: the platform's own, with a keyboard
// focus mark on push buttons that differs from the default button's
// highlight (a dotted frame inside the button), so Tab shows where Enter
// will go and the default button still shows which one Enter would press
// otherwise.
#pragma once

namespace quorvik {

// Makes the style the application's; call once after the QApplication.
void InstallQuorvikStyle();

}  // namespace quorvik
