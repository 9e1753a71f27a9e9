#include "dialogs/page_list_read.h"

#include "dialogs/change_runner.h"
#include "dialogs/page_context.h"
#include "dialogs/router_session.h"
#include "ui/desktop.h"

namespace quorvik {

PageChange PageSendChange(const PageContext& context, const std::string& line,
                          std::uint32_t pauseMs, std::size_t readSize,
                          const std::string& sendFailedMessage, bool showRefusal,
                          const std::vector<std::string>& refusedWhen) {
  PageChange change;
  if (!context.router.Connected()) {
    context.desktop.MessageBox("Winsock connection is not created", "Error");
    change.result = PageChangeResult::kNotSent;
    return change;
  }
  Script script = Script().Reply(line, pauseMs, static_cast<std::uint32_t>(readSize));
  for (const std::string& answer : refusedWhen) script.RefusedWhen(answer);
  const std::optional<ScriptOutcome> outcome =
      RunChange(context, script, ChangeOptions::OwnFailureBox());
  if (!outcome) return change;
  change.reply = outcome->lastReply;
  if (!outcome->refusedLine.empty()) {
    change.result = PageChangeResult::kRefused;
    change.refusalBox = context.router.Masked(DescribeScriptFailure(*outcome));
    if (showRefusal) context.desktop.MessageBox(change.refusalBox, "Error");
    return change;
  }
  if (!outcome->ok) {
    context.desktop.MessageBox(sendFailedMessage, "Error");
    change.result = PageChangeResult::kNotSent;
    return change;
  }
  change.result = PageChangeResult::kTaken;
  return change;
}

}  // namespace quorvik
