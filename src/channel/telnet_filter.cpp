#include "channel/telnet_filter.h"

namespace quorvik {

namespace {
bool Wanted(unsigned char option) {
  return option == TelnetFilter::kEcho || option == TelnetFilter::kSuppressGoAhead;
}

void Answer(std::string& answers, unsigned char verb, unsigned char option) {
  answers += static_cast<char>(TelnetFilter::kIac);
  answers += static_cast<char>(verb);
  answers += static_cast<char>(option);
}
}  // namespace

void TelnetFilter::Reset() {
  state_ = State::kData;
  verb_ = 0;
  serverOption_.fill(false);
}

void TelnetFilter::Take(std::string_view bytes, std::string& text, std::string& answers) {
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::kData:
        if (byte == kIac) {
          state_ = State::kCommand;
        } else if (byte != 0) {
          text += ch;
        }
        break;
      case State::kCommand:
        if (byte == kIac) {
          text += ch;
          state_ = State::kData;
        } else {
          Command(byte);
        }
        break;
      case State::kOption:
        Option(byte, answers);
        state_ = State::kData;
        break;
      case State::kSubnegotiation:
        if (byte == kIac) state_ = State::kSubnegotiationIac;
        break;
      case State::kSubnegotiationIac:
        if (byte == kSe) {
          state_ = State::kData;
        } else if (byte == kIac) {
          state_ = State::kSubnegotiation;  // a 0xFF byte of the subnegotiation
        } else {
          // The IAC SE was left out: the subnegotiation ends here and this
          // is a command of its own (rather than text swallowed for ever).
          Command(byte);
        }
        break;
    }
  }
}

void TelnetFilter::Command(unsigned char byte) {
  if (byte >= kWill && byte <= kDont) {
    verb_ = byte;
    state_ = State::kOption;
  } else if (byte == kSb) {
    state_ = State::kSubnegotiation;
  } else {
    state_ = State::kData;  // NOP, GA, DM, AYT, ...: nothing to do for a console
  }
}

void TelnetFilter::Option(unsigned char option, std::string& answers) {
  bool& on = serverOption_[option];
  switch (verb_) {
    case kWill:
      if (!Wanted(option)) {
        Answer(answers, kDont, option);
      } else if (!on) {
        on = true;
        Answer(answers, kDo, option);
      }
      break;
    case kWont:
      if (on) {
        on = false;
        Answer(answers, kDont, option);
      }
      break;
    case kDo:
      // The console offers no option of its own.
      Answer(answers, kWont, option);
      break;
    default:  // DONT: every option of ours is off already
      break;
  }
}

}  // namespace quorvik
