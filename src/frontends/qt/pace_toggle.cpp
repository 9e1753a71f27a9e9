#include "frontends/qt/pace_toggle.h"

#include "app/pace_setting.h"
#include "channel/command_channel.h"

namespace quorvik {

MenuToggle PaceToggle(CommandChannel& channel, SettingsStore& settings) {
  return MenuToggle{kFastExchangesText, [&channel] { return channel.pace() == Pace::kPrompt; },
                    [&channel, &settings](bool on) {
                      const Pace pace = on ? Pace::kPrompt : Pace::kFixed;
                      channel.SetPace(pace);
                      SavePace(settings, pace);
                    }};
}

}  // namespace quorvik
