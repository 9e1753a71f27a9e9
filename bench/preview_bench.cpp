// The cost of showing a change before it is sent: building the largest
// script the console sends (a Multiple PVC Apply of eight rows, PPP rows with
// their account included), turning it into the "Commands to Send" preview
// (secrets masked) and into the text front end's records. Goal: well under
// 5 ms of console CPU. With the preview off none of this runs.
//
//   build/default/bin/quorvik_preview_bench [--quick] [--benchmark_filter=REGEX]
//
// Nothing here touches the network.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/benchmark_runs.h"
#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"
#include "dialogs/change_runner.h"
#include "multipvc/pvc_script.h"
#include "ui/records.h"

namespace quorvik {
namespace {

std::vector<PvcRow> EightRows() {
  const LineProtocol kinds[] = {LineProtocol::kPPPoE,  LineProtocol::kRouted,
                                LineProtocol::kBridged, LineProtocol::kIPoA};
  std::vector<PvcRow> rows;
  for (int i = 0; i < 8; ++i) {
    const LineProtocol kind = kinds[i % 4];
    const std::string n = std::to_string(i + 1);
    const bool addressed = kind == LineProtocol::kRouted || kind == LineProtocol::kIPoA;
    rows.push_back(MakePvcRow(kind, "0/" + std::to_string(32 + i), i % 2, i % 2,
                              addressed ? "10.0." + n + ".2" : "",
                              addressed ? "255.255.255.0" : "",
                              kind == LineProtocol::kIPoA ? "10.0." + n + ".1" : ""));
  }
  return rows;
}

MultiPvcOpening Fields() {
  MultiPvcOpening f;
  f.lanIp = "192.168.1.1";
  f.lanMask = *Ipv4::FromQuad("255.255.255.0", '.');
  f.pppChannel = "1";
  f.pppUserName = "someone@isp";
  f.pppPassword = "secret-9";
  f.defaultGateway = "10.0.1.1";
  return f;
}

void BM_PreviewOfAnEightRowMultiplePvcApply(benchmark::State& state) {
  VirtualClock clock{1000};
  FakeNetwork network(clock);
  RecordingReporter reporter;
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterPassword("admin");
  channel.AddSecret("secret-9");
  const std::vector<PvcRow> rows = EightRows();
  const MultiPvcOpening fields = Fields();
  std::size_t items = 0;
  for (auto _ : state) {
    const MultiPvcScript built = BuildMultiPvcScript(rows, fields, 1);
    const CommandPreview preview = PreviewOf(built.script, channel);
    const std::vector<std::string> records = PreviewRecords(preview);
    items = preview.items.size();
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["preview items"] = static_cast<double>(items);
}
BENCHMARK(BM_PreviewOfAnEightRowMultiplePvcApply)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvik

int main(int argc, char** argv) {
  // --quick: as briefly as the library allows, to check that it still runs
  // (CI runs it; its figures mean little).
  std::vector<char*> args(argv, argv + argc);
  static char kBriefly[] = "--benchmark_min_time=0.0001";
  for (char*& arg : args) {
    if (std::strcmp(arg, "--quick") == 0) arg = kBriefly;
  }
  return quorvik::bench::RunRegisteredBenchmarks(std::move(args));
}
