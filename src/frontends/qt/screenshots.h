// The screenshot tour behind `quorvik --screenshots DIR`: the real program
// driven against an in-process simulated router (virtual time, so the
// router's pauses cost nothing), every window it shows saved as a PNG the
// moment it is up: the Log In dialog, the Possible Errors notice (the
// router first refuses the connection), each page of the sheet with live
// values, the DSL line history chart, the About box, the factory-default
// question, the Wait window part way, the closing message, and the LAN exit
// notice. Then every form template on its own, under DIR/forms/. Each PNG
// carries a drawn title bar with the window's caption.
#pragma once

#include <string>

namespace quorvik {

// Needs a QApplication. Returns 0 when every shot was taken, 1 otherwise.
int RunScreenshotTour(const std::string& dir);

}  // namespace quorvik
