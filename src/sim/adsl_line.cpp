#include "sim/adsl_line.h"

#include <algorithm>
#include <array>

namespace quorvik::sim {
namespace {

// The rates each standard trains to, on the interleaved path (the fast path
// carries nothing on this line).
struct TrainingProfile {
  int downKbpsMin, downKbpsMax;
  int upKbpsMin, upKbpsMax;
};

TrainingProfile ProfileFor(AdslMode mode) {
  switch (mode) {
    case AdslMode::kGlite:
      return {1216, 1536, 384, 512};
    case AdslMode::kAnsi:
      return {5632, 6144, 576, 640};
    case AdslMode::kMulti:
    case AdslMode::kGdmt:
      break;
  }
  return {7168, 8128, 704, 832};
}

int Uniform(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// One step of a bounded random walk: -step, 0 or +step, kept within +-bound.
double Walk(std::mt19937& random, double value, double step, double bound) {
  const double next = value + step * Uniform(random, -1, 1);
  return std::clamp(next, -bound, bound);
}

double Tenths(int tenths) {
  return tenths / 10.0;
}

// Packets per second and a starting count, per channel kind.
struct ChannelTraffic {
  std::uint64_t txBase, txPerSecond;
  std::uint64_t rxBase, rxPerSecond;
  std::uint64_t secondsPerBadPacket;
};

constexpr std::array<ChannelTraffic, 3> kTraffic{{
    {12, 1, 12, 1, 0},        // OAM cells
    {410, 24, 388, 22, 0},    // the Ethernet side
    {236, 14, 301, 18, 450},  // a data PVC
}};

}  // namespace

AdslLine::AdslLine(AdslMode mode, std::uint32_t seed, std::uint32_t nowMs)
    : mode_(mode), random_(seed), trainStart_(nowMs), lastUpdate_(nowMs) {
  Train();
}

void AdslLine::Train() {
  const TrainingProfile profile = ProfileFor(mode_);
  // Rates are whole multiples of 32 kbit/s, as ADSL frames give them.
  trained_.downInterleavedKbps =
      32 * Uniform(random_, profile.downKbpsMin / 32, profile.downKbpsMax / 32);
  trained_.upInterleavedKbps =
      32 * Uniform(random_, profile.upKbpsMin / 32, profile.upKbpsMax / 32);
  trained_.downFastKbps = 0;
  trained_.upFastKbps = 0;
  trained_.downNoiseMarginDb = Tenths(Uniform(random_, 90, 130));
  trained_.upNoiseMarginDb = Tenths(Uniform(random_, 110, 160));
  trained_.downAttenuationDb = Tenths(Uniform(random_, 200, 400));
  trained_.upAttenuationDb = Tenths(Uniform(random_, 100, 200));
  trained_.downOutputPowerDbm = Tenths(Uniform(random_, 170, 200));
  trained_.upOutputPowerDbm = Tenths(Uniform(random_, 110, 130));
  drift_ = LineReadings{};
}

void AdslLine::Accumulate(std::uint32_t nowMs) {
  if (!heldDown_) {
    // Times relative to the start of training; the last update is never
    // before it, because Retrain updates first.
    const std::uint32_t from = std::max<std::uint32_t>(lastUpdate_ - trainStart_, trainMs_);
    const std::uint32_t to = nowMs - trainStart_;
    if (to > from) showtimeMs_ += to - from;
  }
  lastUpdate_ = nowMs;
}

void AdslLine::Retrain(AdslMode mode, std::uint32_t nowMs, std::uint32_t downMs) {
  Accumulate(nowMs);
  mode_ = mode;
  trainStart_ = nowMs;
  trainMs_ = downMs;
  Train();
}

void AdslLine::SetHeldDown(bool held, std::uint32_t nowMs) {
  if (held == heldDown_) return;
  Accumulate(nowMs);
  heldDown_ = held;
  if (!held) {
    // Let go, the line has to train again before it carries traffic.
    trainStart_ = nowMs;
    trainMs_ = kRetrainMs;
    Train();
  }
}

bool AdslLine::Showtime(std::uint32_t nowMs) const {
  return !heldDown_ && nowMs - trainStart_ >= trainMs_;
}

const char* AdslLine::OperationMode() const {
  switch (mode_) {
    case AdslMode::kGlite:
      return "G.lite";
    case AdslMode::kAnsi:
      return "T1.413";
    case AdslMode::kMulti:
    case AdslMode::kGdmt:
      break;
  }
  return "G.dmt";
}

LineReadings AdslLine::Read(std::uint32_t nowMs) {
  Accumulate(nowMs);
  drift_.downInterleavedKbps = static_cast<int>(Walk(random_, drift_.downInterleavedKbps, 32, 128));
  drift_.upInterleavedKbps = static_cast<int>(Walk(random_, drift_.upInterleavedKbps, 32, 64));
  drift_.downNoiseMarginDb = Walk(random_, drift_.downNoiseMarginDb, 0.1, 1.0);
  drift_.upNoiseMarginDb = Walk(random_, drift_.upNoiseMarginDb, 0.1, 1.0);
  drift_.downAttenuationDb = Walk(random_, drift_.downAttenuationDb, 0.1, 0.3);
  drift_.upAttenuationDb = Walk(random_, drift_.upAttenuationDb, 0.1, 0.3);
  drift_.downOutputPowerDbm = Walk(random_, drift_.downOutputPowerDbm, 0.1, 0.3);
  drift_.upOutputPowerDbm = Walk(random_, drift_.upOutputPowerDbm, 0.1, 0.3);

  LineReadings now = trained_;
  now.downInterleavedKbps += drift_.downInterleavedKbps;
  now.upInterleavedKbps += drift_.upInterleavedKbps;
  now.downNoiseMarginDb += drift_.downNoiseMarginDb;
  now.upNoiseMarginDb += drift_.upNoiseMarginDb;
  now.downAttenuationDb += drift_.downAttenuationDb;
  now.upAttenuationDb += drift_.upAttenuationDb;
  now.downOutputPowerDbm += drift_.downOutputPowerDbm;
  now.upOutputPowerDbm += drift_.upOutputPowerDbm;
  return now;
}

ChannelCounters AdslLine::Counters(int index, std::uint32_t nowMs) {
  Accumulate(nowMs);
  const ChannelTraffic& traffic = kTraffic[std::min<std::size_t>(std::max(index, 0), 2)];
  // Data PVCs after the first carry a little less each, so they differ.
  const std::uint64_t share = index > 2 ? static_cast<std::uint64_t>(index - 1) : 1;
  const std::uint64_t seconds = showtimeMs_ / 1000;
  ChannelCounters counters;
  counters.txPackets = traffic.txBase + showtimeMs_ * traffic.txPerSecond / 1000 / share;
  counters.rxGood = traffic.rxBase + showtimeMs_ * traffic.rxPerSecond / 1000 / share;
  counters.rxBad = traffic.secondsPerBadPacket == 0 ? 0 : seconds / traffic.secondsPerBadPacket;
  return counters;
}

}  // namespace quorvik::sim
