// What the Google Benchmark programs share: their main's last steps. A
// benchmark that stops with an error (SkipWithError: a router that did not
// start, a parse that found too little) makes the program exit with status
// 1, so that one that no longer runs fails whoever ran it (CI's quick runs
// among them), not only its line of output.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

namespace quorvik::bench {

class ErrorCountingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) errors += run.error_occurred ? 1 : 0;
    ConsoleReporter::ReportRuns(runs);
  }
  int errors = 0;
};

// Initialises the library with the arguments, runs what is registered.
inline int RunRegisteredBenchmarks(std::vector<char*> args) {
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  ErrorCountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.errors == 0 ? 0 : 1;
}

}  // namespace quorvik::bench
