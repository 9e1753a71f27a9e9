#include "app/pace_setting.h"

#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace quorvik {

Pace SavedPace(SettingsStore& settings) {
  const std::optional<std::string> saved = settings.ReadValue(kPaceValue);
  return saved ? PaceFromName(*saved).value_or(Pace::kFixed) : Pace::kFixed;
}

bool SavePace(SettingsStore& settings, Pace pace) {
  return static_cast<bool>(settings.WriteValue(kPaceValue, PaceName(pace)));
}

std::string PaceUsage(const std::string& value) {
  return "--pace takes prompt or fixed, not " + (value.empty() ? "an empty value" : value);
}

}  // namespace quorvik
