// Golden script traces: the exact lines one of the console's scripts sends,
// kept as testdata/traces/<name>.txt so that the simulated router's tests
// can replay what the console really sends without linking the console.
// The console's own script tests write and check them; the simulator's
// tests only read them.
//
// A trace file holds one sent line per file line, escaped as EscapeBytes
// writes it (so "\r\n", "\n" alone and a trailing space all show):
//   batch add ip device flush\r\n
// After a deliberate change of a script, rewrite the traces with
//   QUORVIK_UPDATE_FIXTURES=1 build/default/bin/quorvik_line_script_tests --gtest_filter='*Trace*'
//   QUORVIK_UPDATE_FIXTURES=1 build/default/bin/quorvik_pvc_script_tests --gtest_filter='*Trace*'
//   QUORVIK_UPDATE_FIXTURES=1 build/default/bin/quorvik_lan_script_tests --gtest_filter='*Trace*'
// (the same switch that rewrites the router's listing fixtures), review the
// diff, then run the simulator's tests on the new traces. The test target defines QUORVIK_TESTDATA,
// the testdata folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/escape.h"

namespace quorvik::testing {

// True when the run is to rewrite the stored fixtures instead of checking
// them (QUORVIK_UPDATE_FIXTURES=1).
inline bool UpdatingFixtures() {
  const char* update = std::getenv("QUORVIK_UPDATE_FIXTURES");
  return update != nullptr && std::string_view(update) == "1";
}

inline std::filesystem::path TracePath(std::string_view name) {
  return std::filesystem::path(QUORVIK_TESTDATA) / "traces" / (std::string(name) + ".txt");
}

// The lines of trace `name`; empty, and a test failure, when it is missing.
inline std::vector<std::string> ReadTrace(std::string_view name) {
  std::ifstream in(TracePath(name), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing trace " << TracePath(name);
    return {};
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(UnescapeC(line));
  return lines;
}

// Checks `lines` against trace `name`, or writes them there when updating.
inline void ExpectGoldenTrace(std::string_view name, const std::vector<std::string>& lines) {
  if (UpdatingFixtures()) {
    std::filesystem::create_directories(TracePath(name).parent_path());
    std::ofstream out(TracePath(name), std::ios::binary);
    for (const std::string& line : lines) out << EscapeBytes(line) << '\n';
    return;
  }
  EXPECT_EQ(ReadTrace(name), lines)
      << TracePath(name) << " differs from what the console sends; after a deliberate change "
      << "rewrite it with QUORVIK_UPDATE_FIXTURES=1";
}

}  // namespace quorvik::testing
