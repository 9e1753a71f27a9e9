// The fake router itself: what page tests rely on when they play a fixture
// router in responder mode.
#include "channel/testing/fake_connection.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

std::string ReadOnce(Connection& c, std::uint32_t timeoutMs = 0) {
  char buffer[256];
  const ReceiveResult r = c.Receive(buffer, sizeof buffer, timeoutMs);
  if (r.status == IoStatus::kOk) return std::string(buffer, r.count);
  // Appended, not "<" + a temporary, which GCC 12 warns about at -O3 (-Wrestrict).
  std::string status = "<";
  status += std::to_string(static_cast<int>(r.status));
  status += '>';
  return status;
}

TEST(FakeNetwork, ResponderAnswersEachCompleteLineWithEchoOutputAndPrompt) {
  VirtualClock clock(0);
  FakeNetwork network(clock, [](const std::string& line) -> std::optional<std::string> {
    if (line == "quiet\r\n") return std::nullopt;
    return "got " + std::to_string(line.size());
  });
  network.replyDelayMs = 7;
  auto c = network.CreateConnection();
  ASSERT_TRUE(c->Open());
  ASSERT_TRUE(c->Connect("127.0.0.1", 23, 1000));
  EXPECT_EQ(ReadOnce(*c), "password: ");
  c->Send("pw\r\n");
  EXPECT_EQ(ReadOnce(*c), "<2>");  // not before the reply delay
  EXPECT_EQ(ReadOnce(*c, 7), "> ");
  c->Send("ip ");
  c->Send("nat\nquiet\r\n");
  EXPECT_EQ(ReadOnce(*c, 100), "ip nat\ngot 7\r\n> ");
  EXPECT_EQ(ReadOnce(*c, 100), "<2>");  // "quiet" is answered with nothing at all
  EXPECT_EQ(clock.NowMs(), 114u);

  auto second = network.CreateConnection();
  second->Open();
  second->Connect("127.0.0.1", 23, 1000);
  second->Send("pw2\r\nx\r\n");
  EXPECT_EQ(network.SentLines(),
            (std::vector<std::string>{"pw\r\n", "ip nat\n", "quiet\r\n", "pw2\r\n", "x\r\n"}));
  EXPECT_EQ(network.Sent(), "pw\r\nip nat\nquiet\r\npw2\r\nx\r\n");
  EXPECT_EQ(network.ConnectionsMade(), 2);
}

TEST(FakeNetwork, ScriptedLinksPlayReadsInOrderAndThenClose) {
  VirtualClock clock(0xFFFFFFF0u);  // the arrival times wrap with the counter
  FakeNetwork network(clock);
  FakeLink& link = network.ScriptNext();
  link.ArriveAfterConnect(30, "b");
  link.ArriveAfterConnect(10, "a");
  link.ArriveAfterConnect(30, "c");
  link.CloseAfterConnect(40);
  auto c = network.CreateConnection();
  c->Open();
  c->Connect("127.0.0.1", 23, 1000);
  EXPECT_EQ(ReadOnce(*c, 5), "<2>");
  EXPECT_EQ(ReadOnce(*c, 100), "a");
  EXPECT_EQ(ReadOnce(*c, 100), "b");
  EXPECT_EQ(ReadOnce(*c, 100), "c");
  EXPECT_EQ(clock.NowMs(), 0xFFFFFFF0u + 30);
  EXPECT_EQ(ReadOnce(*c, 100), "<1>");
  EXPECT_EQ(clock.NowMs(), 0xFFFFFFF0u + 40);
  EXPECT_EQ(clock.SleptMs(), 0u);  // waits are not pauses
}

}  // namespace
}  // namespace quorvik
