// The parse time of the router's listings that the pages take apart, by
// size, so that linear work shows: an Inbound rule list ("nat inbound
// list"), a routing table ("ip route") and an SNMP access list ("snmp
// access list") of 1,000, 10,000 and 100,000 entries, each built line by
// line in the router's own format (echo, one entry a line ending "\r\n",
// the prompt), and the Line Configuration page's reading of each fixture
// set-up under testdata/listings/ (the six listings and the two it may ask
// for).
//
//   build/default/bin/quorvik_listing_bench [--quick] [--benchmark_filter=REGEX]
//
// Each size benchmark checks that the parse found every entry (a parse
// that stopped early would be fast and wrong) and fits the time to O(N):
// the "_BigO" line gives the time per entry, "_RMS" how far the sizes lie
// from a straight line (a few percent: linear). Nothing here touches the
// network.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchmark_runs.h"
#include "lan/inbound_listing.h"
#include "lan/route_listing.h"
#include "lan/snmp_listing.h"
#include "line/line_listing.h"

namespace quorvik {
namespace {

std::string Octets(long i) {
  return std::to_string((i >> 8) & 0xff) + "." + std::to_string(i & 0xff);
}

// "Rule N: IF PORT/PROTO HOST" as the router lists inbound rules, over the
// interfaces and protocols the console's rules go on.
std::string InboundList(long rules) {
  static const char* const kInterfaces[] = {"wan1", "ppp_device", "wanIPOA1", "wandevice"};
  std::string text = "nat inbound list\r\nNAT inbound list\r\n";
  for (long i = 0; i < rules; ++i) {
    text += "Rule " + std::to_string(i + 1) + ": " + kInterfaces[i % 4] + " " +
            std::to_string(1024 + i % 60000) + (i % 3 == 2 ? "/udp " : "/tcp ") + "192.168." +
            Octets(i) + "\r\n";
  }
  return text + "> ";
}

// "route add LABEL DEST NEXTHOP MASK cost C timeout T" as "ip route" lists
// the table.
std::string RouteTable(long routes) {
  std::string text = "ip route\r\n";
  for (long i = 0; i < routes; ++i) {
    text += "route add r" + std::to_string(i) + " 10." + Octets(i) +
            ".0 192.168.1.254 ff:ff:ff:0 cost " + std::to_string(1 + i % 15) + " timeout 0\r\n";
  }
  return text + "> ";
}

// "access read NAME" and "access write NAME ADDRESS" as "snmp access list"
// lists the communities.
std::string SnmpList(long communities) {
  std::string text = "snmp access list\r\n";
  for (long i = 0; i < communities; ++i) {
    text += i % 2 == 0 ? "access read c" + std::to_string(i) + "\r\n"
                       : "access write c" + std::to_string(i) + " 192.168." + Octets(i) + "\r\n";
  }
  return text + "> ";
}

template <typename Parse>
void RunSized(benchmark::State& state, const std::string& text, Parse parse) {
  const auto entries = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto rows = parse(text);
    if (rows.size() != entries) {
      state.SkipWithError("the parse did not find every entry");
      break;
    }
    benchmark::DoNotOptimize(rows);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_ParseInboundList(benchmark::State& state) {
  RunSized(state, InboundList(state.range(0)), ParseInboundList);
}

void BM_ParseRouteRows(benchmark::State& state) {
  RunSized(state, RouteTable(state.range(0)), ParseRouteRows);
}

void BM_ParseSnmpAccessList(benchmark::State& state) {
  RunSized(state, SnmpList(state.range(0)), ParseSnmpAccessList);
}

BENCHMARK(BM_ParseInboundList)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseRouteRows)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseSnmpAccessList)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

// --- the Line page's reading of the fixture set-ups ---

std::string Fixture(const std::string& command, const std::string& setUp) {
  std::ifstream file(std::string(QUORVIK_TESTDATA) + "/listings/" + command + "/" + setUp + ".txt",
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void BM_ParseLineConfiguration(benchmark::State& state, const std::string& setUp) {
  LineListings listings;
  listings.natList = Fixture("ip_nat", setUp);
  listings.bridge = Fixture("bridge_device", setUp);
  listings.dev = Fixture("ip_device", setUp);
  listings.subnet = Fixture("ip_subnet", setUp);
  listings.pptpList = Fixture("pptp_list", setUp);
  listings.initPpp = Fixture("fm_cat_initppp", setUp);
  const std::string route = Fixture("ip_route", setUp);
  const std::string ipatm = Fixture("ip_ipatm_pvc", setUp);
  if (listings.dev.empty()) {
    state.SkipWithError("missing fixture listings");
    return;
  }
  LineQueries queries;
  queries.ipRoute = [&route] { return route; };
  queries.ipatmPvc = [&ipatm] { return ipatm; };
  for (auto _ : state) {
    LineSettings settings;
    LineSessionState session;
    ParseLineConfiguration(listings, queries, settings, session);
    benchmark::DoNotOptimize(settings);
  }
}

// The set-ups that have all six listings among the fixtures.
const char* const kLineSetUps[] = {
    "bridged_dhcp",       "bridged_fixed", "routed", "ipoa",       "pppoa_localip",
    "pppoa_obtain",       "pppoa_pptp",    "pppoe",  "pppoe_pptp", "multi_pvc",
    "transparent_bridge",
};

}  // namespace
}  // namespace quorvik

int main(int argc, char** argv) {
  for (const char* setUp : quorvik::kLineSetUps) {
    benchmark::RegisterBenchmark(("BM_ParseLineConfiguration/" + std::string(setUp)).c_str(),
                                 quorvik::BM_ParseLineConfiguration, std::string(setUp));
  }
  // --quick: every benchmark as briefly as the library allows, to check
  // that they still run (CI runs it; its figures mean little).
  std::vector<char*> args(argv, argv + argc);
  static char kBriefly[] = "--benchmark_min_time=0.0001";
  for (char*& arg : args) {
    if (std::strcmp(arg, "--quick") == 0) arg = kBriefly;
  }
  return quorvik::bench::RunRegisteredBenchmarks(std::move(args));
}
