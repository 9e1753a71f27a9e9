// TelnetInput: what a standard Telnet server does with the bytes a client
// sends: option commands (WILL, WONT, DO, DONT) are taken out of the data
// and handed over, subnegotiations and every other command are removed,
// and IAC IAC stands for one 0xFF byte. Its state carries over from one
// piece of input to the next, so a command split between two pieces is
// removed whole. The simulated router reads its input through one when it
// speaks Telnet (the negotiate and garbage faults).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik::sim {

struct TelnetOption {
  std::uint8_t verb = 0;  // 251 WILL, 252 WONT, 253 DO, 254 DONT
  std::uint8_t option = 0;
  bool operator==(const TelnetOption&) const = default;
};

class TelnetInput {
 public:
  static constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251,
                                kSb = 250, kSe = 240;

  // Appends the data in `bytes` to `data` and their option commands to
  // `options`.
  void Take(std::string_view bytes, std::string& data, std::vector<TelnetOption>& options);

 private:
  enum class State { kData, kCommand, kOption, kSub, kSubIac };
  State state_ = State::kData;
  std::uint8_t verb_ = 0;
};

}  // namespace quorvik::sim
