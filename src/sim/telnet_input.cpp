#include "sim/telnet_input.h"

namespace quorvik::sim {

void TelnetInput::Take(std::string_view bytes, std::string& data,
                       std::vector<TelnetOption>& options) {
  for (char ch : bytes) {
    const auto byte = static_cast<std::uint8_t>(ch);
    switch (state_) {
      case State::kData:
        if (byte == kIac) {
          state_ = State::kCommand;
        } else {
          data += ch;
        }
        break;
      case State::kCommand:
        if (byte == kIac) {
          data += ch;
          state_ = State::kData;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::kOption;
        } else {
          state_ = byte == kSb ? State::kSub : State::kData;
        }
        break;
      case State::kOption:
        options.push_back({verb_, byte});
        state_ = State::kData;
        break;
      case State::kSub:
        if (byte == kIac) state_ = State::kSubIac;
        break;
      case State::kSubIac:
        state_ = byte == kSe ? State::kData : State::kSub;
        break;
    }
  }
}

}  // namespace quorvik::sim
