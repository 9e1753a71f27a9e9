// The route family: the static routes of "ip route".
//
// "ip route" prints one route a line,
//   "route add default 0.0.0.0 10.0.0.1 0:0:0:0 cost 1 timeout 0"
// label word 3, destination word 4, gateway word 5, mask word 6 (more
// words follow it, so the mask is never the last word of its line), or
// "Routing table is empty". The console takes the default gateway from word
// 5 of the first line holding "0.0.0.0", so the default route comes first
// (another destination such as 10.0.0.0 also holds that text); the route
// table page starts each route after the word "add", which nothing else
// in the listing holds.
//
// "ip route add LABEL DESTINATION GATEWAY MASK [COST [TIMEOUT]]". The route
// table page sends its add line without a line end and the listing's
// "ip route\r\n" right after it, so the router's line ends as
// "... 1 0ip route": the route is added and the listing printed, as if the
// two lines had come apart.
#include <algorithm>
#include <string>
#include <vector>

#include "sim/command_words.h"
#include "sim/families.h"
#include "sim/listing_printer.h"

namespace quorvik::sim {
namespace {

constexpr LineLayout kRouteLine{
    "route add {label} {destination} {gateway} {mask} cost {cost} timeout {timeout}"};
static_assert(kRouteLine.WordAt(2) == "add" && kRouteLine.WordOf("label") == 3 &&
              kRouteLine.WordOf("gateway") == 5 && kRouteLine.WordOf("mask") == 6);
constexpr const char* kEmpty = "Routing table is empty";
constexpr std::string_view kListingCommand = "ip route";
constexpr int kMaxCost = 65535;
constexpr int kMaxTimeout = 999999999;

void Usage(CommandContext& context, std::string_view form) {
  context.Print("ERROR: usage: " + std::string(form));
}

void PrintRoutes(CommandContext& context) {
  std::vector<const Route*> routes;
  for (const Route& route : context.state.routes) routes.push_back(&route);
  std::stable_partition(routes.begin(), routes.end(),
                        [](const Route* route) { return route->label == "default"; });
  if (routes.empty()) context.Print(kEmpty);
  for (const Route* r : routes) {
    context.Print(kRouteLine.Fill({r->label, r->destination, r->gateway, r->mask,
                                   std::to_string(r->cost), std::to_string(r->timeout)}));
  }
}

void ListRoutes(CommandContext& context, const CommandArgs& args) {
  if (!args.words.empty()) return Usage(context, "ip route [add|delete|flush]");
  PrintRoutes(context);
}

void AddRoute(CommandContext& context, const CommandArgs& args) {
  constexpr std::string_view kForm =
      "ip route add LABEL DESTINATION GATEWAY MASK [COST [TIMEOUT]] (mask as ff:ff:ff:0)";
  std::string_view text = args.rest;
  while (text.ends_with(' ')) text.remove_suffix(1);
  bool listing = false;
  if (text.ends_with(kListingCommand)) {
    const std::string_view before = text.substr(0, text.size() - kListingCommand.size());
    if (SplitWords(before).size() >= 4) {
      text = before;
      listing = true;
    }
  }
  const std::vector<std::string> w = SplitWords(text);
  if (w.size() < 4 || w.size() > 6 || !IsDottedQuad(w[1]) || !IsDottedQuad(w[2]) ||
      !IsColonHexMask(w[3])) {
    return Usage(context, kForm);
  }
  Route route{w[0], w[1], w[2], w[3]};
  if (w.size() >= 5) {
    const std::optional<int> cost = ParseNumber(w[4], 0, kMaxCost);
    if (!cost) return Usage(context, kForm);
    route.cost = *cost;
  }
  if (w.size() == 6) {
    const std::optional<int> timeout = ParseNumber(w[5], 0, kMaxTimeout);
    if (!timeout) return Usage(context, kForm);
    route.timeout = *timeout;
  }
  std::vector<Route>& routes = context.state.routes;
  if (std::any_of(routes.begin(), routes.end(),
                  [&](const Route& other) { return other.label == route.label; })) {
    context.Print("ERROR: route " + route.label + " already exists");
  } else {
    routes.push_back(std::move(route));
  }
  if (listing) PrintRoutes(context);
}

// A route that is not there is no error: the console deletes the default
// route before every set-up.
void DeleteRoute(CommandContext& context, const CommandArgs& args) {
  if (args.words.size() != 1) return Usage(context, "ip route delete LABEL");
  std::erase_if(context.state.routes,
                [&](const Route& route) { return route.label == args.words[0]; });
}

void FlushRoutes(CommandContext& context, const CommandArgs&) {
  context.state.routes.clear();
}

void SaveRoutes(const RouterState& state, std::vector<std::string>& lines) {
  if (state.routes == DefaultRouterState().routes) return;
  lines.push_back("ip route flush");
  for (const Route& r : state.routes) {
    lines.push_back("ip route add " + r.label + " " + r.destination + " " + r.gateway + " " +
                    r.mask + " " + std::to_string(r.cost) + " " + std::to_string(r.timeout));
  }
}

}  // namespace

void AddRouteFamily(CommandRegistry& registry) {
  registry.Add("ip route", ListRoutes);
  registry.Add("ip route add", AddRoute);
  registry.Add("ip route delete", DeleteRoute);
  registry.AddWithoutWords("ip route flush", FlushRoutes);
  registry.AddSaver(SaveRoutes);
}

}  // namespace quorvik::sim
