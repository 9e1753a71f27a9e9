// Waits cut short: while the wait hook asks for the operation under way to
// end, nothing is sent and nothing is shown, and an exchange ends at once;
// the answer it left unread is dropped before the next line goes out, so
// that the next exchange, list read or one-reply change reads its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/channel_test_fixture.h"
#include "channel/testing/fake_connection.h"
#include "platform/wait_hook.h"

namespace quorvik {
namespace {

using Status = CommandChannel::ListStatus;

// Asks for the wait to end from a virtual time on.
struct CancelFrom : WaitHook {
  explicit CancelFrom(VirtualClock& c) : clock(c) {}
  void DuringWait() override {}
  bool CancelRequested() const override { return clock.NowMs() >= at; }
  VirtualClock& clock;
  std::uint32_t at = std::numeric_limits<std::uint32_t>::max();
};

class ChannelCancelTest : public ChannelTest {
 protected:
  ChannelCancelTest() { channel_.SetWaitHook(&cancel_); }
  CancelFrom cancel_{clock_};
};

CommandChannel::ListRead RouteList() {
  CommandChannel::ListRead read;
  read.line = "ip route\r\n";
  read.startKey = "ip route";
  read.endKeys = {">", "ip route"};
  read.allEndKeys = true;
  return read;
}

TEST_F(ChannelCancelTest, WhileTheHookAsksNothingIsSentAndNothingShown) {
  FakeLink& link = OpenScripted();
  const std::string sentAtLogin = link.sent();
  cancel_.at = 0;
  std::string reply;
  EXPECT_FALSE(channel_.SendAndCollect("bsp mode\r\n", reply, 5000));
  EXPECT_EQ(channel_.Exchange("bsp mode\r\n", reply, 5000), Status::kSendFailed);
  EXPECT_EQ(channel_.ReadList(RouteList(), reply), Status::kSendFailed);
  EXPECT_EQ(channel_.SendThenReply("ip route flush\r\n", 200, reply), Status::kSendFailed);
  EXPECT_LT(channel_.SendCommand("bsp up\r\n"), 0);
  EXPECT_FALSE(channel_.SaveRouterConfig());
  EXPECT_TRUE(channel_.WaitCancelled());
  EXPECT_EQ(link.sent(), sentAtLogin);
  EXPECT_TRUE(reporter_.boxes.empty());
  // A login cut short would leave a half-made connection: none is begun.
  const int made = network_.ConnectionsMade();
  EXPECT_FALSE(channel_.ReconnectRouter(0));
  EXPECT_EQ(network_.ConnectionsMade(), made);
  EXPECT_TRUE(reporter_.boxes.empty());
}

// The answer to "ip route" left unread, whole (a list read cut short before
// its echo came) or in part (an exchange cut short in the listing), with
// the next operation reading its own answer all the same. (A receive cut
// short in its wait is the platform's part: this router's reads arrive
// whole, so the exchange is cut between two of its reads.)
TEST_F(ChannelCancelTest, TheNextOperationReadsItsOwnAnswerAfterOneCutShort) {
  struct Shape {
    const char* name;
    bool listRead;             // the read cut short: a list read, or an exchange
    std::uint32_t cancelAtMs;  // after the abandoned line was sent
    std::vector<TimedRead> reads;
  };
  const Shape shapes[] = {
      {"before the echo",
       true,
       50,
       {{400, "ip route\r\nroute add old 1.1.1.1 2.2.2.2 ff:0:0:0 1 0\r\n> "}}},
      {"in the listing",
       false,
       300,
       {{150, "ip route\r\nroute add old 1.1.1.1 "}, {2000, "2.2.2.2 ff:0:0:0 1 0\r\n> "}}},
  };
  enum class Next { kExchange, kList, kOneReply };
  for (const Shape& shape : shapes) {
    for (Next next : {Next::kExchange, Next::kList, Next::kOneReply}) {
      SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(static_cast<int>(next)));
      channel_.DropConnection();
      FakeLink& link = OpenScripted();
      AnswerNextSend(link, shape.reads);
      cancel_.at = clock_.NowMs() + shape.cancelAtMs;
      std::string reply;
      const std::uint32_t start = clock_.NowMs();
      EXPECT_EQ(shape.listRead ? channel_.ReadList(RouteList(), reply)
                               : channel_.Exchange("ip route\r\n", reply, 5000),
                Status::kTimeout);
      EXPECT_TRUE(channel_.WaitCancelled());
      EXPECT_LT(clock_.NowMs() - start, 1000u);
      cancel_.at = std::numeric_limits<std::uint32_t>::max();

      const std::string mine =
          next == Next::kOneReply ? "ip route add new 3.3.3.3\r\n" : "ip route\r\n";
      const std::string answer = mine + "route add new 3.3.3.3 4.4.4.4 ff:0:0:0 1 0\r\n> ";
      AnswerNextSend(link, {{100, answer}});
      switch (next) {
        case Next::kExchange:
          EXPECT_EQ(channel_.Exchange(mine, reply, 5000), Status::kOk);
          break;
        case Next::kList:
          EXPECT_EQ(channel_.ReadList(RouteList(), reply), Status::kOk);
          break;
        case Next::kOneReply:
          EXPECT_EQ(channel_.SendThenReply(mine, 200, reply), Status::kOk);
          break;
      }
      EXPECT_EQ(reply, answer);
      EXPECT_EQ(link.pendingReads(), 0u);
      EXPECT_TRUE(reporter_.boxes.empty());
    }
  }
}

// A router that never sends the rest holds the next line back for the
// limit alone; then the line goes out and reads its own answer.
TEST_F(ChannelCancelTest, ARestThatNeverComesHoldsTheNextLineForTheLimitAlone) {
  FakeLink& link = OpenScripted();
  AnswerNextSend(link, {{150, "ip route\r\nroute add old"}});
  cancel_.at = clock_.NowMs() + 300;
  std::string reply;
  EXPECT_EQ(channel_.ReadList(RouteList(), reply), Status::kTimeout);
  cancel_.at = std::numeric_limits<std::uint32_t>::max();
  const std::uint32_t before = clock_.NowMs();
  AnswerNextSend(link, {{0, "bsp mode\r\nADSL Modem Mode is: gdmt\r\n> "}});
  EXPECT_EQ(channel_.Exchange("bsp mode\r\n", reply, 5000), Status::kOk);
  EXPECT_EQ(reply, "bsp mode\r\nADSL Modem Mode is: gdmt\r\n> ");
  EXPECT_GE(clock_.NowMs() - before, CommandChannel::kAbandonedReplyLimitMs);
  EXPECT_LT(clock_.NowMs() - before, CommandChannel::kAbandonedReplyLimitMs + 1000);
}

}  // namespace
}  // namespace quorvik
