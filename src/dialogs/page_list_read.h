// PageSendChange: a page's one-line change with the messages every such page
// shows, and the box of a page whose refresh found the router gone. A
// page's reads of the router are RouterSession's (router_session.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvik {

class Desktop;
struct PageContext;

// The one box (caption "Error") of a page whose refresh found the router
// gone: the page then stops reading, shows its values as unknown and offers
// its "Read again" button.
inline constexpr char kRouterGoneText[] =
    "The router no longer answers, so this page has stopped reading it. Press \"Read again\" "
    "to log in again and go on reading.";

// A change sent as one line through the change runner (previewed when the
// person asked for it), then its one reply after `pauseMs` (a silent router
// is taken as done): "Winsock connection is not created" when the channel
// is absent, `sendFailedMessage` when the line did not go out whole (both
// captioned "Error"). A reply that refuses the line is shown in a box
// captioned "Error" (the line and the answer) unless the caller shows its
// own (showRefusal false). `refusedWhen`: answers of the page's own that
// refuse the line too (Script::RefusedWhen). The runner sets UnsavedChanges
// when the router took the line.
enum class PageChangeResult { kCancelled, kNotSent, kRefused, kTaken };
struct PageChange {
  PageChangeResult result = PageChangeResult::kCancelled;
  std::string reply;       // the one reply (empty when none came)
  std::string refusalBox;  // the text of the refusal's box
};
PageChange PageSendChange(const PageContext& context, const std::string& line,
                          std::uint32_t pauseMs, std::size_t readSize,
                          const std::string& sendFailedMessage, bool showRefusal = true,
                          const std::vector<std::string>& refusedWhen = {});

}  // namespace quorvik
