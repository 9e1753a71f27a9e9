// The pace of the router exchanges as the settings keep it: value "Pace"
// in the settings' [General] group, "prompt" or "fixed". The Qt window's
// "Fast Exchanges (Wait for the Prompt)" menu item writes it; both
// programs start from it unless their --pace option says otherwise for
// the run.
#pragma once

#include <string>

#include "channel/pace.h"

namespace quorvik {

class SettingsStore;

inline constexpr char kPaceValue[] = "Pace";

// The saved pace; the fixed pace when none is saved or the value is neither name.
Pace SavedPace(SettingsStore& settings);
// False when the settings could not be written.
bool SavePace(SettingsStore& settings, Pace pace);

// The usage error for a --pace value that names no pace:
// "--pace takes prompt or fixed, not VALUE" (or "not an empty value").
std::string PaceUsage(const std::string& value);

}  // namespace quorvik
