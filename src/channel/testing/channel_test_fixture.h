// ChannelTest: the channel logged in to a scripted router on the virtual
// clock, for the tests of the channel's operations: each test scripts what
// the router sends after its own send (AnswerNextSend).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"

namespace quorvik {

// A read the router sends this long after the console's send.
struct TimedRead {
  std::uint32_t afterSendMs;
  std::string bytes;
};

class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() : network_(clock_), reporter_(&clock_), channel_(network_, clock_, reporter_) {
    channel_.SetRouterAddress("127.0.0.1");
    channel_.SetRouterPassword("s3cret");
  }

  // Logs in to a router that answers nothing by itself: each test scripts
  // what comes after its own send.
  FakeLink& OpenScripted() {
    FakeLink& link = network_.ScriptNext();
    link.ArriveAfterConnect(0, "password: \r\n> ");
    EXPECT_TRUE(channel_.RouterLogin());
    return link;
  }
  // The router answers the next send with these reads.
  static void AnswerNextSend(FakeLink& link, std::vector<TimedRead> reads) {
    link.onSend = [reads](FakeLink& l, std::string_view) {
      for (const auto& r : reads) l.ArriveIn(r.afterSendMs, r.bytes);
      l.onSend = nullptr;
    };
  }

  VirtualClock clock_{1000};
  FakeNetwork network_;
  RecordingReporter reporter_;
  CommandChannel channel_;
};

}  // namespace quorvik
