// The simulated router's state file: any text as the file it boots with.
//
// Properties: nothing crashes; the lines read leave out comments and empty
// lines and hold no "\n"; the configuration it boots into, saved by
// "config save" and booted from again, is the same configuration (the
// saved lines rebuild exactly what they were saved from).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "sim/router_state.h"
#include "sim/sim_router.h"
#include "sim/state_file.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

const std::filesystem::path& File() {
  static const std::filesystem::path file = [] {
    char dir[] = "/tmp/quorvik_fuzz_state_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    return std::filesystem::path(dir) / "router.state";
  }();
  return file;
}

quorvik::sim::RouterState Boot(quorvik::VirtualClock& clock, bool save) {
  quorvik::sim::SimOptions options;
  options.stateFile = File();
  quorvik::sim::SimRouter router(options, clock);
  if (save) {
    const auto session = router.OpenSession();
    Check(session.has_value());
    router.Input(*session, options.password + "\r\nconfig save\r\n");
    router.CloseSession(*session);
  }
  return router.saved();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : sim::ParseStateText(text)) {
    Check(!line.empty() && line.front() != '#');
    Check(line.find('\n') == std::string::npos);
  }
  std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
  VirtualClock clock(1000);
  const sim::RouterState booted = Boot(clock, true);
  const sim::RouterState again = Boot(clock, false);
  Check(booted == again);
  return 0;
}
