// Not built: the layer check's test lists this file as a source of a page
// library, where the check must refuse it (a page opening its own TCP
// connection instead of using the session its front end opened), and of the
// text front end, which opens the router's connection and may include it.
#include "platform/tcp_connection.h"

namespace quorvik {

bool ReachBehindTheSessionsBack(const std::string& router) {
  return ParseHostPort(router).has_value();
}

}  // namespace quorvik
