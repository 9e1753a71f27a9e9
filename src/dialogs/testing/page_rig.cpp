#include "dialogs/testing/page_rig.h"

#include <utility>

namespace quorvik::testing {

PageRig::PageRig(Network& network, VirtualClock& clock, std::string password,
                 const ChangeSettings* changes)
    : clock(clock), channel(network, clock, reporter), router(channel), context{desktop,  sheet,
                                                                                router,   clock,
                                                                                settings, unsaved,
                                                                                session,  changes} {
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword(std::move(password));
}

std::vector<std::string> PageRig::Records(std::string_view prefix) const {
  std::vector<std::string> records;
  for (const std::string& record : desktop.log) {
    if (std::string_view(record).starts_with(prefix)) records.push_back(record);
  }
  return records;
}

std::vector<std::string> WithoutLogins(const std::vector<std::string>& lines,
                                       std::string_view password) {
  const std::string loginLine = std::string(password) + "\r\n";
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (line != loginLine) kept.push_back(line);
  }
  return kept;
}

RepliesRouterTest::RepliesRouterTest() {
  network.responder = [this](const std::string& line) -> std::optional<std::string> {
    if (onLine) onLine(line);
    const auto it = replies.find(line);
    return it == replies.end() ? std::optional<std::string>("") : it->second;
  };
}

}  // namespace quorvik::testing
