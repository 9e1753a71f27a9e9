// The sheet menu's "Fast Exchanges (Wait for the Prompt)" entry: checked
// while the channel runs in the prompt pace; a change sets the channel's
// pace from its next exchange on and remembers it in the settings
// ("Pace=prompt" or "Pace=fixed", pace_setting.h).
#pragma once

#include "frontends/qt/sheet_window.h"

namespace quorvik {

class CommandChannel;
class SettingsStore;

inline constexpr char kFastExchangesText[] = "Fast Exchanges (Wait for the Prompt)";

// Both must outlive every sheet window that shows the entry.
MenuToggle PaceToggle(CommandChannel& channel, SettingsStore& settings);

}  // namespace quorvik
