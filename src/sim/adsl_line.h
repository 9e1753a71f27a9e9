// AdslLine: the live ADSL line of the simulated router.
//
// The line trains in the configured mode and then sits in showtime. Taking
// it down ("bsp down"), bringing it up ("bsp up"), changing the mode or
// restarting the router drops it out of showtime for kRetrainMs (or longer,
// see Retrain), after which it has trained again. Each reading takes one
// step of a bounded random walk, so rates, margins, attenuation and power
// drift a little from one refresh to the next; the ATM packet counters grow
// with the time spent in showtime. A seeded generator makes every run with
// the same seed and the same clock print the same numbers.
#pragma once

#include <cstdint>
#include <random>

#include "sim/router_state.h"

namespace quorvik::sim {

struct LineReadings {
  int downFastKbps = 0;
  int downInterleavedKbps = 0;
  int upFastKbps = 0;
  int upInterleavedKbps = 0;
  double downNoiseMarginDb = 0;
  double upNoiseMarginDb = 0;
  double downAttenuationDb = 0;
  double upAttenuationDb = 0;
  double downOutputPowerDbm = 0;
  double upOutputPowerDbm = 0;
};

// Packet counts of one ATM channel.
struct ChannelCounters {
  std::uint64_t txPackets = 0;
  std::uint64_t rxGood = 0;
  std::uint64_t rxBad = 0;
};

class AdslLine {
 public:
  static constexpr std::uint32_t kRetrainMs = 6000;

  // Starts in showtime in `mode`.
  AdslLine(AdslMode mode, std::uint32_t seed, std::uint32_t nowMs);

  // Drops out of showtime now and trains again in `mode`, reaching showtime
  // after downMs.
  void Retrain(AdslMode mode, std::uint32_t nowMs, std::uint32_t downMs = kRetrainMs);
  // While held down (the line-down fault) the line never reaches showtime.
  void SetHeldDown(bool held, std::uint32_t nowMs);

  bool Showtime(std::uint32_t nowMs) const;
  AdslMode mode() const { return mode_; }
  // The standard the line trained to: "G.dmt", "G.lite" or "T1.413".
  const char* OperationMode() const;

  // One drift step, then the values.
  LineReadings Read(std::uint32_t nowMs);
  // Counters of the index-th channel (0: OAM, 1: EDD, 2..: data PVCs).
  ChannelCounters Counters(int index, std::uint32_t nowMs);

 private:
  void Accumulate(std::uint32_t nowMs);
  void Train();

  AdslMode mode_;
  std::mt19937 random_;
  bool heldDown_ = false;
  std::uint32_t trainStart_;
  std::uint32_t trainMs_ = 0;
  std::uint32_t lastUpdate_;
  std::uint64_t showtimeMs_ = 0;  // total time spent in showtime
  LineReadings trained_;          // the values the line trained to
  LineReadings drift_;            // the random walk's current offsets
};

}  // namespace quorvik::sim
