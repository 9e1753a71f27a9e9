// Pace: how the channel paces its exchanges with the router.
//
// kFixed: the router console's fixed pauses (100 ms before a reply is
// read, 500 ms between reads, 200 ms per login step, the whole wait before
// a login after a batch or a restart). kPrompt: an exchange ends as soon as
// the router's prompt, learnt at login, ends its text; the time limits stay
// as safety nets, and a login after a batch or a restart is tried again
// every 250 ms instead of after the whole wait.
//
// The names are the ones the settings file ("Pace=prompt") and the
// programs' --pace option use.
#pragma once

#include <optional>
#include <string_view>

namespace quorvik {

enum class Pace { kFixed, kPrompt };

// "fixed" or "prompt"; nullopt for anything else (in any other case too).
inline std::optional<Pace> PaceFromName(std::string_view name) {
  if (name == "fixed") return Pace::kFixed;
  if (name == "prompt") return Pace::kPrompt;
  return std::nullopt;
}

inline std::string_view PaceName(Pace pace) {
  return pace == Pace::kPrompt ? "prompt" : "fixed";
}

}  // namespace quorvik
