// ReadList, SendThenReply and TrySendAndCollect: the channel operations
// that pages with read loops of their own use, against a scripted router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/channel_test_fixture.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"

namespace quorvik {
namespace {

using namespace std::string_literals;

// The list reads against the same scripted router as the other exchanges.
using ListReadTest = ChannelTest;

CommandChannel::ListRead InboundLike() {
  CommandChannel::ListRead read;
  read.line = "nat inbound list\r\n";
  read.startKey = "NAT INBOUND LIST";
  read.endKeys = {">", "(NATINBOUNDLIST):"};
  read.ignoreCase = true;
  return read;
}

CommandChannel::ListRead RouteLike() {
  CommandChannel::ListRead read;
  read.line = "ip route\r\n";
  read.startKey = "ip route";
  read.endKeys = {">", "ip route"};
  read.allEndKeys = true;
  return read;
}

TEST_F(ListReadTest, CollectsFromTheStartKeyUntilTheEndKeys) {
  using Status = CommandChannel::ListStatus;
  struct Case {
    const char* name;
    CommandChannel::ListRead read;
    std::vector<TimedRead> reads;
    Status status;
    std::string text;
  };
  const Case cases[] = {
      {"start key in another case, prompt ends it",
       InboundLike(),
       {{0, "junk nat inbound list\r\n1 wan1 "}, {300, "21/tcp 192.168.1.2\r\n> "}},
       Status::kOk,
       "nat inbound list\r\n1 wan1 21/tcp 192.168.1.2\r\n> "},
      {"an end key split over two reads",
       InboundLike(),
       {{0, "NAT INBOUND LIST (NATINBOU"}, {10, "NDLIST): more"}},
       Status::kOk,
       "NAT INBOUND LIST (NATINBOUNDLIST): more"},
      {"the start key split over two reads",
       RouteLike(),
       {{0, "> old ip ro"}, {10, "ute\r\n0.0.0.0 route add\r\n> "}},
       Status::kOk,
       "ip route\r\n0.0.0.0 route add\r\n> "},
      {"all keys: a prompt before the echo does not end it",
       RouteLike(),
       {{0, "> "}, {50, "ip route\r\n"}, {400, "> "}},
       Status::kOk,
       "ip route\r\n> "},
      {"NUL bytes and Telnet commands are no part of the text",
       RouteLike(),
       {{0, "ip route\r\0\n0.0.0.0 \xff\xfd\x18route"s}, {10, "\xff\xf1\r\n\0> "s}},
       Status::kOk,
       "ip route\r\n0.0.0.0 route\r\n> "},
      {"a silent router times out",
       RouteLike(),
       {{0, "ip route\r\n"}},
       Status::kTimeout,
       "ip route\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLink& link = OpenScripted();
    AnswerNextSend(link, c.reads);
    std::string text = "stale";
    EXPECT_EQ(channel_.ReadList(c.read, text), c.status);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(reporter_.boxes.empty());
    channel_.DropConnection();
  }
}

TEST_F(ListReadTest, EveryReceiveWaitsOnlyTheTimeLeftInTheLimit) {
  FakeLink& link = OpenScripted();
  std::string text;
  const std::uint32_t sent = clock_.NowMs();
  EXPECT_EQ(channel_.ReadList(RouteLike(), text), CommandChannel::ListStatus::kTimeout);
  // 100 ms pause, then strictly more than the 5000 ms limit, and no more.
  EXPECT_GT(clock_.NowMs() - sent, 5100u);
  EXPECT_LE(clock_.NowMs() - sent, 5102u);
  EXPECT_LE(link.longestReceiveWaitMs(), 5001u);
}

TEST_F(ListReadTest, AClosedRouterEndsTheReadAtOnce) {
  FakeLink& link = OpenScripted();
  link.CloseAfterConnect(0);
  std::string text;
  const std::uint32_t sent = clock_.NowMs();
  EXPECT_EQ(channel_.ReadList(RouteLike(), text), CommandChannel::ListStatus::kTimeout);
  EXPECT_LT(clock_.NowMs() - sent, 200u);
}

TEST_F(ListReadTest, AListPastItsBoundEndsAtOnce) {
  FakeLink& link = OpenScripted();
  const std::string block(64 * 1024, 'r');
  link.onSend = [&](FakeLink& l, std::string_view) {
    l.ArriveIn(0, "ip route\r\n");
    for (std::size_t sent = 0; sent <= CommandChannel::kMaxCollectBytes; sent += block.size()) {
      l.ArriveIn(0, block);
    }
    l.ArriveIn(0, "> ");
    l.onSend = nullptr;
  };
  CommandChannel::ListRead read = RouteLike();
  read.readSize = 64 * 1024;
  std::string text;
  const std::uint32_t sent = clock_.NowMs();
  EXPECT_EQ(channel_.ReadList(read, text), CommandChannel::ListStatus::kTimeout);
  EXPECT_EQ(clock_.NowMs() - sent, 100u);
}

TEST_F(ListReadTest, NoConnectionOrAFailedSendReadsNothing) {
  std::string text;
  EXPECT_EQ(channel_.ReadList(RouteLike(), text), CommandChannel::ListStatus::kNoConnection);
  std::string reply;
  EXPECT_EQ(channel_.SendThenReply("ip route flush\r\n", 200, reply),
            CommandChannel::ListStatus::kNoConnection);
  FakeLink& link = OpenScripted();
  link.failSends = true;
  EXPECT_EQ(channel_.ReadList(RouteLike(), text), CommandChannel::ListStatus::kSendFailed);
  EXPECT_EQ(channel_.SendThenReply("ip route flush\r\n", 200, reply),
            CommandChannel::ListStatus::kSendFailed);
  EXPECT_TRUE(reporter_.boxes.empty());
}

// A one-line change's reply: after the fixed pace's pause, every read up to
// the prompt at the start of a line, however the reads cut it; a silent
// router costs the limit.
TEST_F(ListReadTest, SendThenReplyPausesThenReadsToThePrompt) {
  FakeLink& link = OpenScripted();
  AnswerNextSend(link, {{0, "nat inbound add x\r\nERROR: does not exist"}, {400, "\r\n> "}});
  std::string reply;
  const std::uint64_t slept = clock_.SleptMs();
  EXPECT_EQ(channel_.SendThenReply("nat inbound add x\r\n", 500, reply),
            CommandChannel::ListStatus::kOk);
  EXPECT_EQ(clock_.SleptMs() - slept, 500u);
  EXPECT_EQ(reply, "nat inbound add x\r\nERROR: does not exist\r\n> ");

  // A ">" that ends a read but not at the start of a line ends nothing.
  AnswerNextSend(link, {{0, "ip route flush\r\nsee a ->"}, {300, " b\r\nfailed\r\n> "}});
  EXPECT_EQ(channel_.SendThenReply("ip route flush\r\n", 200, reply, 5000),
            CommandChannel::ListStatus::kOk);
  EXPECT_EQ(reply, "ip route flush\r\nsee a -> b\r\nfailed\r\n> ");

  // A silent router: the read gives up at its limit.
  const std::uint32_t before = clock_.NowMs();
  EXPECT_EQ(channel_.SendThenReply("ip route flush\r\n", 200, reply, 5000),
            CommandChannel::ListStatus::kTimeout);
  EXPECT_EQ(reply, "");
  EXPECT_LE(clock_.NowMs() - before, 5200u + 5u);
}

TEST_F(ListReadTest, TrySendAndCollectShowsNoBox) {
  std::string reply;
  EXPECT_FALSE(channel_.TrySendAndCollect("batch execute\r\n", reply, 5000));
  OpenScripted();
  EXPECT_FALSE(channel_.TrySendAndCollect("batch execute\r\n", reply, 5000));
  EXPECT_TRUE(reporter_.boxes.empty());
}

TEST_F(ListReadTest, AnswersToLinesSentEarlierAreKeptOnRequest) {
  FakeLink& link = OpenScripted();
  link.onSend = [](FakeLink& l, std::string_view bytes) {
    if (bytes == "batch add a\r\n") l.ArriveIn(0, "batch add a\r\nERROR: no\r\n> ");
    if (bytes == "batch add b\r\n") l.ArriveIn(0, "batch add b\r\n> ");
    if (bytes == "batch delay 5\r\n") l.ArriveIn(0, "batch delay 5\r\n> ");
  };
  ASSERT_EQ(channel_.SendRaw("batch add a\r\n"), 13);
  ASSERT_EQ(channel_.SendRaw("batch add b\r\n"), 13);
  std::string reply, backlog;
  EXPECT_TRUE(channel_.TrySendAndCollect("batch delay 5\r\n", reply, 5000, &backlog));
  EXPECT_EQ(backlog, "batch add a\r\nERROR: no\r\n> batch add b\r\n> ");
  EXPECT_EQ(reply, "batch delay 5\r\n> ");

  // Without an exchange to come: the answers up to the last line's prompt.
  ASSERT_EQ(channel_.SendRaw("batch add a\r\n"), 13);
  ASSERT_EQ(channel_.SendRaw("batch add b\r\n"), 13);
  std::string text;
  EXPECT_EQ(channel_.CollectAnswers("batch add b\r\n", text, 5000),
            CommandChannel::ListStatus::kOk);
  EXPECT_EQ(text, "batch add a\r\nERROR: no\r\n> batch add b\r\n> ");
  EXPECT_EQ(channel_.CollectAnswers("batch add b\r\n", text, 5000),
            CommandChannel::ListStatus::kTimeout);
  EXPECT_TRUE(reporter_.boxes.empty());
}

}  // namespace
}  // namespace quorvik
