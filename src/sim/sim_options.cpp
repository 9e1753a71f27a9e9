#include "sim/sim_options.h"

#include <array>
#include <utility>

namespace quorvik::sim {
namespace {

constexpr std::array<std::pair<Fault, std::string_view>, 13> kFaultNames{{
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
}};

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

}  // namespace quorvik::sim
