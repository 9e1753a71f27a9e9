// The line-status family: the ADSL line's mode, state, rates and figures,
// the ATM channels' counters, and the commands that retrain the line.
//
// The console reads these listings by key and word number (words separated
// by runs of spaces, counted from 1), so every keyed line starts with its
// key and keeps its value at a fixed word:
//   "ADSL Modem Mode is: multi"                      mode word 5
//   "NEAR END FAST CHANNEL: bit rate = 0 Kbps"       rate word 8 (all four channels)
//   "Operation Mode Selected : G.dmt"                word 5
//   "Downstream Noise Margin : 11.2 dB"              word 5 (Upstream the same)
//   "Downstream Attenuation : 31.5 dB"               word 4
//   "Downstream Output Power : 18.4 dBm"             word 5
//   "Channel 3 atm-0.35 TxPkts 1234pk RxPkts(good/bad) 1200/0 vpi/vci 0/35"
//     word 3 names the channel ("oam", "edd", then the data PVCs), word 5 is
//     the transmitted count with a two-letter unit, word 7 good/bad, word 9 vpi/vci.
// No key is part of another key or of any other line.
#include <cstdio>
#include <string>

#include "sim/adsl_line.h"
#include "sim/families.h"
#include "sim/wan_queries.h"

namespace quorvik::sim {
namespace {

constexpr const char* kNotInShowtime = "Modem is NOT in SHOWTIME yet";

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

void Mode(CommandContext& context, const CommandArgs&) {
  context.Print("ADSL Modem Mode is: " + std::string(AdslModeWord(context.state.adsl.mode)));
}

void SetMode(CommandContext& context, AdslMode mode) {
  if (context.state.adsl.mode != mode) {
    context.state.adsl.mode = mode;
    context.line.Retrain(mode, context.nowMs);
  }
  context.Print("ADSL mode set to " + std::string(AdslModeWord(mode)));
}

void Down(CommandContext& context, const CommandArgs&) {
  // The modem drops the line and, left alone, trains it again.
  context.line.Retrain(context.state.adsl.mode, context.nowMs);
  context.Print("ADSL line going down");
}

void Up(CommandContext& context, const CommandArgs&) {
  context.line.Retrain(context.state.adsl.mode, context.nowMs);
  context.Print("ADSL line training");
}

void Channel(CommandContext& context, const CommandArgs&) {
  if (!context.line.Showtime(context.nowMs)) {
    context.Print(kNotInShowtime);
    return;
  }
  const LineReadings now = context.line.Read(context.nowMs);
  const auto rate = [&](const char* key, int kbps) {
    context.Print(std::string(key) + ": bit rate = " + std::to_string(kbps) + " Kbps");
  };
  rate("NEAR END FAST CHANNEL", now.downFastKbps);
  rate("NEAR END INTERLEAVED CHANNEL", now.downInterleavedKbps);
  rate("FAR END FAST CHANNEL", now.upFastKbps);
  rate("FAR END INTERLEAVED CHANNEL", now.upInterleavedKbps);
}

void Line(CommandContext& context, const CommandArgs&) {
  if (!context.line.Showtime(context.nowMs)) {
    context.Print(kNotInShowtime);
    return;
  }
  const LineReadings now = context.line.Read(context.nowMs);
  context.Print(std::string("Operation Mode Selected : ") + context.line.OperationMode());
  context.Print("Downstream Noise Margin : " + Decimal(now.downNoiseMarginDb) + " dB");
  context.Print("Downstream Attenuation : " + Decimal(now.downAttenuationDb) + " dB");
  context.Print("Downstream Output Power : " + Decimal(now.downOutputPowerDbm) + " dBm");
  context.Print("Upstream Noise Margin : " + Decimal(now.upNoiseMarginDb) + " dB");
  context.Print("Upstream Attenuation : " + Decimal(now.upAttenuationDb) + " dB");
  context.Print("Upstream Output Power : " + Decimal(now.upOutputPowerDbm) + " dBm");
}

void ListChannels(CommandContext& context, const CommandArgs&) {
  int number = 0;
  const auto channel = [&](const std::string& name, const std::string& vpci) {
    const ChannelCounters counters = context.line.Counters(number, context.nowMs);
    ++number;
    context.Print("Channel " + std::to_string(number) + " " + name + " TxPkts " +
                  std::to_string(counters.txPackets) + "pk RxPkts(good/bad) " +
                  std::to_string(counters.rxGood) + "/" + std::to_string(counters.rxBad) +
                  " vpi/vci " + vpci);
  };
  context.Print("ATM channels");
  channel("oam", "0/16");
  channel("edd", "-/-");
  for (const auto& [vpi, vci] : WanPvcs(context.state)) {
    channel("atm-" + std::to_string(vpi) + "." + std::to_string(vci),
            std::to_string(vpi) + "/" + std::to_string(vci));
  }
}

void SaveLine(const RouterState& state, std::vector<std::string>& lines) {
  std::string word(AdslModeWord(state.adsl.mode));
  if (state.adsl.mode == AdslMode::kAnsi) word = "ansi";
  lines.push_back("bsp " + word);
}

}  // namespace

void AddLineFamily(CommandRegistry& registry) {
  registry.AddWithoutWords("bsp mode", Mode);
  registry.AddWithoutWords("bsp channel", Channel);
  registry.AddWithoutWords("bsp line", Line);
  registry.AddWithoutWords("bun list channels", ListChannels);
  registry.AddWithoutWords(
      "bsp multi", [](CommandContext& c, const CommandArgs&) { SetMode(c, AdslMode::kMulti); });
  registry.AddWithoutWords(
      "bsp gdmt", [](CommandContext& c, const CommandArgs&) { SetMode(c, AdslMode::kGdmt); });
  registry.AddWithoutWords(
      "bsp glite", [](CommandContext& c, const CommandArgs&) { SetMode(c, AdslMode::kGlite); });
  registry.AddWithoutWords(
      "bsp ansi", [](CommandContext& c, const CommandArgs&) { SetMode(c, AdslMode::kAnsi); });
  registry.AddWithoutWords("bsp down", Down);
  registry.AddWithoutWords("bsp up", Up);
  registry.AddSaver(SaveLine);
}

}  // namespace quorvik::sim
