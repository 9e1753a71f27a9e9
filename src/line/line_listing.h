// (being written) Parsing of the six WAN listings into LineSettings and
// LineSessionState.
#pragma once
