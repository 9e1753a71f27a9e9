// The route family: the routing table read as the Route Table page parses
// it and as the Line Configuration page takes the default gateway from it,
// the route commands (with the page's unterminated add line), and the
// round trip of the family's saved lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/testing/console_traces.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Commands;
using testing::SimFixture;
using testing::WordOf;

struct Row {
  std::string label, destination, nextHop, mask;
  bool operator==(const Row&) const = default;
};

// Drops L up to its first character out of `from` and takes the text up
// to the next space; false when either is missing.
bool TakeColumn(std::string& l, const char* from, std::string& column) {
  const std::size_t start = l.find_first_of(from);
  if (start == std::string::npos) return false;
  l.erase(0, start);
  const std::size_t space = l.find(' ');
  if (space == std::string::npos) return false;
  column = l.substr(0, space);
  l.erase(0, space);
  return true;
}

// The Route Table page's reading: from the first "ip route" on, each
// "add" starts a route whose line gives the label, destination, next hop
// and mask.
std::vector<Row> ParseRoutes(std::string r) {
  std::vector<Row> rows;
  r.erase(0, r.find("ip route"));
  if (r.find("Routing table is empty") != std::string::npos) return rows;
  for (;;) {
    const std::size_t add = r.find("add");
    if (add == std::string::npos || add + 4 > r.size()) break;
    r.erase(0, add + 4);
    const std::size_t lf = r.find('\n');
    if (lf == std::string::npos) break;
    std::string l = r.substr(0, lf);
    r.erase(0, lf);
    const std::size_t space = l.find(' ');
    if (space == std::string::npos) break;
    Row row{l.substr(0, space), "", "", ""};
    l.erase(0, space);
    if (!TakeColumn(l, "0123456789", row.destination) ||
        !TakeColumn(l, "0123456789", row.nextHop) || !TakeColumn(l, "1234567890abcdef", row.mask)) {
      rows.push_back(row);
      break;
    }
    rows.push_back(row);
  }
  return rows;
}

using RouteTest = SimFixture;

TEST_F(RouteTest, TableParsesAsTheRouteTablePageReadsIt) {
  const auto client = LoggedIn();
  EXPECT_EQ(client->Exchange("ip route\r\n"), "ip route\r\nRouting table is empty\r\n> ");
  client->Script({"ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0\r\n",
                  "ip route add net10 10.0.0.0 192.168.1.253 ff:0:0:0 5 30\r\n",
                  "ip route add default 0.0.0.0 10.0.0.1 0:0:0:0\r\n"});
  const std::string reply = client->Exchange("ip route\r\n");
  EXPECT_EQ(ParseRoutes(reply),
            (std::vector<Row>{{"default", "0.0.0.0", "10.0.0.1", "0:0:0:0"},
                              {"office", "10.1.0.0", "192.168.1.254", "ff:ff:0:0"},
                              {"net10", "10.0.0.0", "192.168.1.253", "ff:0:0:0"}}));
  // The default gateway: word 5 of the first line holding "0.0.0.0", which
  // "10.0.0.0" holds too.
  EXPECT_NE(reply.find("route add"), std::string::npos);
  EXPECT_EQ(WordOf(reply, "0.0.0.0", 5), "10.0.0.1");
  EXPECT_EQ(WordOf(reply, "net10", 8), "5");
  EXPECT_EQ(WordOf(reply, "net10", 10), "30");

  EXPECT_EQ(client->Exchange("ip route delete office\r\n"), "ip route delete office\r\n> ");
  EXPECT_EQ(client->Exchange("ip route delete default\r\n"), "ip route delete default\r\n> ");
  EXPECT_EQ(ParseRoutes(client->Exchange("ip route\r\n")),
            (std::vector<Row>{{"net10", "10.0.0.0", "192.168.1.253", "ff:0:0:0"}}));
  EXPECT_EQ(client->Exchange("ip route flush\r\n"), "ip route flush\r\n> ");
  EXPECT_TRUE(router.running().routes.empty());
}

// The Route Table page's own add, delete and flush lines (its golden
// traces) change the table as the page then reads it.
TEST_F(RouteTest, ThePagesTracedLinesAddDeleteAndFlush) {
  const auto client = LoggedIn();
  client->Script(testing::PageActionLines("route_add"));
  EXPECT_EQ(ParseRoutes(client->Exchange("ip route\r\n")),
            (std::vector<Row>{{"office", "10.1.0.0", "192.168.1.254", "ff:ff:0:0"},
                              {"net10", "10.0.0.0", "192.168.1.253", "ff:0:0:0"}}));
  EXPECT_EQ(router.running().routes.back(),
            (Route{"net10", "10.0.0.0", "192.168.1.253", "ff:0:0:0", 5, 30}));
  client->Script(testing::PageActionLines("route_delete"));
  EXPECT_EQ(ParseRoutes(client->Exchange("ip route\r\n")),
            (std::vector<Row>{{"net10", "10.0.0.0", "192.168.1.253", "ff:0:0:0"}}));
  client->Script(testing::PageActionLines("route_flush"));
  EXPECT_TRUE(router.running().routes.empty());
}

// The Route Table page sends its add line with no line end and the
// listing's line right after it: the router adds the route and answers
// with the listing.
TEST_F(RouteTest, UnterminatedAddFollowedByTheListingAddsAndLists) {
  const auto client = LoggedIn();
  const struct {
    const char* add;
    Route route;
  } cases[] = {
      {"ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0",
       {"office", "10.1.0.0", "192.168.1.254", "ff:ff:0:0", 1, 0}},
      {"ip route add lab 10.2.0.0 192.168.1.250 ff:ff:ff:0 5 30 ",
       {"lab", "10.2.0.0", "192.168.1.250", "ff:ff:ff:0", 5, 30}},
  };
  for (const auto& c : cases) {
    client->connection().Send(c.add);
    EXPECT_EQ(client->ReadUntil(">", 200), "");
    const std::string reply = client->Exchange("ip route\r\n");
    EXPECT_NE(reply.find("\r\nroute add " + c.route.label + " "), std::string::npos) << reply;
    EXPECT_TRUE(reply.ends_with("\r\n> ")) << reply;
    EXPECT_EQ(router.running().routes.back(), c.route);
  }
}

TEST(RouteCommandTest, MalformedRoutesAreRefused) {
  const char* lines[] = {
      "ip route add office 10.1.0.0 192.168.1.254",
      "ip route add office 10.1.0 192.168.1.254 ff:ff:0:0",
      "ip route add office 10.1.0.0 192.168.1.254 255.255.0.0",
      "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 x",
      "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 y",
      "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0 9",
      "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 1 0ip",
      "ip route delete",
      "ip route delete a b",
      "ip route all",
  };
  for (const char* line : lines) {
    Commands commands;
    const std::string output = commands.Run(line);
    EXPECT_TRUE(output.starts_with("ERROR: ") && output.ends_with("\r\n"))
        << line << ": " << output;
    EXPECT_EQ(commands.state, DefaultRouterState()) << line;
  }
  Commands commands;
  commands.Run("ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0");
  EXPECT_EQ(commands.Run("ip route add office 10.9.0.0 192.168.1.254 ff:ff:0:0"),
            "ERROR: route office already exists\r\n");
  EXPECT_EQ(commands.Run("ip route delete nothere"), "");  // not there is no error
  EXPECT_EQ(commands.state.routes.size(), 1u);
}

TEST(RouteSaveTest, SavedLinesReplayToTheSameConfiguration) {
  CommandRegistry routes;
  AddRouteFamily(routes);
  const struct {
    const char* name;
    std::vector<Route> routes;
    std::vector<std::string> lines;
  } cases[] = {
      {"none", {}, {}},
      {"two",
       {{"office", "10.1.0.0", "192.168.1.254", "ff:ff:0:0", 5, 30},
        {"default", "0.0.0.0", "10.0.0.1", "0:0:0:0", 1, 0}},
       {"ip route flush", "ip route add office 10.1.0.0 192.168.1.254 ff:ff:0:0 5 30",
        "ip route add default 0.0.0.0 10.0.0.1 0:0:0:0 1 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RouterState state = DefaultRouterState();
    state.routes = c.routes;
    const std::vector<std::string> lines = routes.SaveLines(state);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(testing::Replay(lines), state);
  }
}

}  // namespace
}  // namespace quorvik::sim
