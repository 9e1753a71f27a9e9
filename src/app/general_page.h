// GeneralPage: the sheet's first page, "General". It shows two pictures
// ("general_top" over "general_strip") and holds no values. When first
// shown it tells the sheet that changes can no longer be cancelled (OK
// reads "Close", Cancel is disabled). Its OK step, run when the sheet is
// closed, saves the router's configuration when UnsavedChanges is set: a
// fresh login, then "config save", with the Wait window's bar going from
// empty to full in ten steps. A login that fails saves nothing; when the
// save has not happened, the person is asked kNotSavedQuestion (caption
// "Warning"), the one box of that Close (the channel's own boxes for the
// failed login or save are not shown): No keeps the sheet open (the
// changes can still be saved by closing again once the router answers),
// Yes closes it unsaved.
#pragma once

#include <optional>

#include "dialogs/page_context.h"
#include "dialogs/script_run.h"
#include "ui/dialog.h"

namespace quorvik {

class Clock;
class CommandChannel;
struct UnsavedChanges;

class GeneralPage : public Page {
 public:
  static constexpr char kNotSavedQuestion[] =
      "The router's configuration was not saved. Close anyway?";

  explicit GeneralPage(const PageContext& context);

  void Opened() override;
  void Closing() override;
  // The save Closing makes when the router took a change: a fresh login, then
  // "config save", through the change runner. Nullopt when the preview
  // was cancelled (nothing sent).
  std::optional<ScriptOutcome> Save();
  static Script SaveScript();

 private:
  PageContext context_;
  Sheet& sheet_;
  const UnsavedChanges& unsavedChanges_;
};

}  // namespace quorvik
