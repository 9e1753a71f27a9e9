// PageContext: what every page of the sheet and every dialog it opens may
// use for the run, handed over as one object: the desktop, the sheet, the
// session with the router (never the channel itself), the clock, the per-user settings and the two
// program-wide records. Everything is owned elsewhere (the application and
// the sheet) and outlives the pages.
#pragma once

#include <filesystem>

namespace quorvik {

class Clock;
class Desktop;
class RouterSession;
class SettingsStore;
class Sheet;
struct ChangeSettings;
class LineSessionState;
struct UnsavedChanges;

struct PageContext {
  Desktop& desktop;
  Sheet& sheet;
  RouterSession& router;
  Clock& clock;
  SettingsStore& settings;
  UnsavedChanges& unsavedChanges;
  LineSessionState& lineSession;
  // How changes are sent (preview, dry run); none: sent at once.
  const ChangeSettings* changeSettings = nullptr;
  // The file the DSL line's history is kept in from one run to the next
  // (the desktop window's); none: the history lasts the session only.
  const std::filesystem::path* lineHistoryFile = nullptr;
};

}  // namespace quorvik
