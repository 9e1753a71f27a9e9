#include "sim/sim_options.h"

#include <array>
#include <utility>

namespace quorvik::sim {
namespace {

constexpr std::array<std::pair<Fault, std::string_view>, 14> kFaultNames{{
    {Fault::kSilentAfterLogin, "silent"},
    {Fault::kDropAfterLines, "drop"},
    {Fault::kSplitOutput, "split"},
    {Fault::kGarbage, "garbage"},
    {Fault::kCrLfEcho, "crlf-echo"},
    {Fault::kWrongPassword, "wrong-password"},
    {Fault::kLineDown, "line-down"},
    {Fault::kNegotiate, "negotiate"},
    {Fault::kBytePrompt, "byte-prompt"},
    {Fault::kCrNul, "cr-nul"},
    {Fault::kRefusalPrompt, "refusal-prompt"},
    {Fault::kCloseMidReply, "close-mid-reply"},
    {Fault::kBigListing, "big-listing"},
    {Fault::kRefuse, "refuse"},
}};

constexpr std::string_view kRefuseSpec = "refuse=";

}  // namespace

std::optional<Fault> FaultFromName(std::string_view name) {
  for (const auto& [fault, faultName] : kFaultNames) {
    if (faultName == name) return fault;
  }
  return std::nullopt;
}

std::string_view FaultName(Fault fault) {
  for (const auto& [known, name] : kFaultNames) {
    if (known == fault) return name;
  }
  return "";
}

void SimOptions::Refuse(std::string prefix) {
  faults.insert(Fault::kRefuse);
  refusedPrefixes.push_back(std::move(prefix));
}

bool SimOptions::Refuses(std::string_view line) const {
  if (!Has(Fault::kRefuse)) return false;
  for (const std::string& prefix : refusedPrefixes) {
    if (line.starts_with(prefix)) return true;
  }
  return false;
}

bool AddFault(std::string_view spec, SimOptions& options) {
  if (spec.starts_with(kRefuseSpec)) {
    const std::string_view prefix = spec.substr(kRefuseSpec.size());
    if (prefix.empty()) return false;
    for (const char c : prefix) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte > 0x7e) return false;
    }
    options.Refuse(std::string(prefix));
    return true;
  }
  // "refuse" on its own names no line.
  const std::optional<Fault> fault = FaultFromName(spec);
  if (!fault || *fault == Fault::kRefuse) return false;
  options.faults.insert(*fault);
  return true;
}

}  // namespace quorvik::sim
