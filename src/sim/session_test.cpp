// The dialogue as the console sees it over SimNetwork: login, echo, prompt,
// close, and the faults that change what arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using namespace std::string_literals;
using testing::Client;
using testing::SimFixture;
using testing::WordOf;

using SessionTest = SimFixture;

TEST_F(SessionTest, BannerEndsInPasswordPromptAndPasswordGivesPrompt) {
  for (const char* lineEnd : {"\r\n", "\n"}) {
    Client client(network);
    ASSERT_TRUE(client.Connect());
    const std::string banner = client.ReadUntil("password: ");
    EXPECT_TRUE(banner.ends_with("password: ")) << banner;
    EXPECT_EQ(banner.find('>'), std::string::npos);
    client.connection().Send(std::string("admin") + lineEnd);
    const std::string answer = client.ReadUntil(">");
    EXPECT_TRUE(answer.ends_with("> ")) << answer;
    // The password is not echoed.
    EXPECT_EQ(answer.find("admin"), std::string::npos);
  }
}

TEST_F(SessionTest, WrongPasswordNeverGivesPromptAndThirdTryCloses) {
  Client client(network);
  ASSERT_TRUE(client.Connect());
  client.ReadUntil("password: ");
  for (const char* guess : {"Admin\r\n", "\r\n"}) {
    client.connection().Send(guess);
    const std::string answer = client.ReadUntil("password: ");
    EXPECT_EQ(answer, "\r\nLogin incorrect\r\nEnter password: ");
  }
  client.connection().Send("admin \r\n");
  EXPECT_EQ(client.ReadUntil(">"), "\r\nLogin incorrect\r\n");
  EXPECT_TRUE(client.closed);
}

TEST_F(SessionTest, EchoesEachLineByteForByteThenOutputThenPrompt) {
  const auto client = LoggedIn();
  struct Case {
    const char* line;
    const char* output;  // between the echo and the prompt
  };
  const Case cases[] = {
      {"\r\n", ""},
      {"\n", ""},
      {"   \r\n", ""},
      {"bsp mode\r\n", "ADSL Modem Mode is: multi\r\n"},
      {"bsp mode\n", "ADSL Modem Mode is: multi\r\n"},
      {" bsp  mode\r\n", "ADSL Modem Mode is: multi\r\n"},
      {"xyz 1\r\n", "ERROR: unknown command 'xyz 1'\r\n"},
      {" ip natt\n", "ERROR: unknown command 'ip natt'\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client->Exchange(c.line), std::string(c.line) + c.output + "> ") << c.line;
  }
}

TEST_F(SessionTest, InputInPiecesIsOneLine) {
  const auto client = LoggedIn();
  for (const char* piece : {"ver", "si", "on\r"}) {
    client->connection().Send(piece);
    EXPECT_EQ(client->ReadUntil(">", 200), "");
  }
  client->connection().Send("\n");
  const std::string reply = client->ReadUntil(">");
  EXPECT_TRUE(reply.starts_with("version\r\nQuorvik Router Version ")) << reply;
}

TEST_F(SessionTest, PipelinedLinesAreAnsweredInOrder) {
  const auto client = LoggedIn();
  client->connection().Send("bsp mode\r\nversion\r\n@close\r\nversion\r\n");
  const std::string all = client->ReadUntil("never", 1000);
  EXPECT_TRUE(client->closed);
  const std::size_t mode = all.find("bsp mode\r\n");
  const std::size_t version = all.find("version\r\n");
  ASSERT_NE(mode, std::string::npos);
  ASSERT_NE(version, std::string::npos);
  EXPECT_LT(mode, version);
  // Nothing after "@close": its echo ends the session, without a prompt.
  EXPECT_TRUE(all.ends_with("> @close\r\n")) << all;
}

TEST_F(SessionTest, RecordsEveryReceivedByteOfEverySession) {
  {
    const auto first = LoggedIn();
    first->Exchange("version\r\n");
  }
  const auto second = LoggedIn();
  second->Exchange(" bsp down\n");
  EXPECT_EQ(router.Received(), "admin\r\nversion\r\nadmin\r\n bsp down\n");
  EXPECT_EQ(router.ReceivedLines(),
            (std::vector<std::string>{"admin\r\n", "version\r\n", "admin\r\n", " bsp down\n"}));
  router.ClearReceived();
  EXPECT_EQ(router.Received(), "");
}

TEST_F(SessionTest, OnlyThePromptHoldsAGreaterThanSign) {
  const auto client = LoggedIn();
  for (const char* line :
       {"version\r\n", "bsp mode\r\n", "bsp channel\r\n", "bsp line\r\n", "bun list channels\r\n",
        "batch add bsp gdmt\r\n", "batch list\r\n", "batch delay 5\r\n", "batch execute\r\n",
        "config save\r\n", "bsp glite\r\n", "bsp down\r\n", "bsp up\r\n", "nonsense\r\n"}) {
    const std::string reply = client->Exchange(line);
    EXPECT_EQ(std::count(reply.begin(), reply.end(), '>'), 1) << reply;
    EXPECT_TRUE(reply.ends_with("> ")) << reply;
  }
}

TEST_F(SessionTest, RefusedConnectionsFailToConnect) {
  network.refuseConnections = true;
  Client client(network);
  EXPECT_FALSE(client.Connect());
  network.refuseConnections = false;
  EXPECT_TRUE(Client(network).Connect());
}

TEST_F(SessionTest, OpenAgainReplacesTheSessionAsANewSocketWould) {
  for (bool shutDownFirst : {false, true}) {
    SCOPED_TRACE(shutDownFirst);
    const auto client = LoggedIn();
    if (shutDownFirst) client->connection().ShutdownSend();
    router.ClearReceived();
    ASSERT_TRUE(client->Connect());
    EXPECT_NE(client->Login(router.options().password).find('>'), std::string::npos);
    EXPECT_TRUE(client->banner.ends_with("password: ")) << client->banner;
    EXPECT_TRUE(client->Exchange("version\r\n").starts_with("version\r\nQuorvik Router"));
    EXPECT_EQ(router.Received(), "admin\r\nversion\r\n");
  }
}

TEST_F(SessionTest, SilenceWaitsOutTheTimeoutInVirtualTime) {
  const auto client = LoggedIn();
  char buffer[16];
  const std::uint32_t before = clock.NowMs();
  const ReceiveResult result = client->connection().Receive(buffer, sizeof buffer, 700);
  EXPECT_EQ(result.status, IoStatus::kTimedOut);
  EXPECT_EQ(clock.NowMs() - before, 700u);
}

// --- faults ---

struct FaultTest : SimFixture {
  void With(Fault fault) { router.options().faults.insert(fault); }
};

TEST_F(FaultTest, WrongPasswordFaultRefusesTheRightPassword) {
  With(Fault::kWrongPassword);
  Client client(network);
  ASSERT_TRUE(client.Connect());
  EXPECT_EQ(client.Login("admin").find('>'), std::string::npos);
}

TEST_F(FaultTest, SilentAfterLoginPrintsThePromptOnceThenNothing) {
  With(Fault::kSilentAfterLogin);
  const auto client = LoggedIn();
  client->connection().Send("version\r\n");
  EXPECT_EQ(client->ReadUntil(">", 3000), "");
  EXPECT_FALSE(client->closed);
  EXPECT_EQ(router.Received(), "admin\r\nversion\r\n");
}

TEST_F(FaultTest, DropAnswersTheGivenNumberOfLinesThenCloses) {
  With(Fault::kDropAfterLines);
  router.options().dropAfterLines = 2;
  const auto client = LoggedIn();
  EXPECT_TRUE(client->Exchange("version\r\n").ends_with("> "));
  const std::string second = client->Exchange("bsp mode\r\n");
  EXPECT_TRUE(second.ends_with("> ")) << second;
  EXPECT_EQ(client->ReadUntil(">", 1000), "");
  EXPECT_TRUE(client->closed);
  char buffer[8];
  EXPECT_EQ(client->connection().Receive(buffer, sizeof buffer, 100).status, IoStatus::kClosed);
}

TEST_F(FaultTest, CrLfEchoTurnsABareLineFeedIntoCrLf) {
  With(Fault::kCrLfEcho);
  const auto client = LoggedIn();
  const struct {
    const char* sent;
    const char* echoed;
  } cases[] = {{"bsp mode\n", "bsp mode\r\n"}, {"bsp mode\r\n", "bsp mode\r\n"}, {"\n", "\r\n"}};
  for (const auto& c : cases) {
    client->connection().Send(c.sent);
    const std::string reply = client->ReadUntil(">");
    EXPECT_TRUE(reply.starts_with(c.echoed)) << c.sent;
  }
}

TEST_F(FaultTest, SplitOutputArrivesInPiecesButWhole) {
  const auto plain = LoggedIn();
  const std::string expected = plain->Exchange("bsp line\r\n");
  With(Fault::kSplitOutput);
  // A fresh router would drift differently; compare the shape only.
  const auto client = LoggedIn();
  // The rest of the split login prompt.
  client->ReadUntil("never", 500);
  const std::uint32_t before = clock.NowMs();
  client->connection().Send("bsp line\r\n");
  std::string reply;
  int reads = 0;
  char buffer[4];
  for (int attempt = 0; attempt < 1000 && !reply.ends_with("> "); ++attempt) {
    const ReceiveResult result = client->connection().Receive(buffer, sizeof buffer, 200);
    ASSERT_NE(result.status, IoStatus::kClosed);
    ASSERT_NE(result.status, IoStatus::kError);
    if (result.status == IoStatus::kOk) {
      reply.append(buffer, result.count);
      ++reads;
    }
  }
  ASSERT_TRUE(reply.ends_with("> ")) << reply;
  EXPECT_TRUE(reply.starts_with("bsp line\r\n"));
  EXPECT_EQ(std::count(reply.begin(), reply.end(), '\n'),
            std::count(expected.begin(), expected.end(), '\n'));
  EXPECT_GT(reads, static_cast<int>(reply.size() / 5));
  // Paced: it took virtual time, but less than the console's 5 s wait.
  EXPECT_GT(clock.NowMs() - before, 30u * reply.size() / 5);
  EXPECT_LT(clock.NowMs() - before, 5000u);
}

TEST_F(FaultTest, SplitOutputOfALongReplyStillArrivesWithinTheConsolesWait) {
  With(Fault::kSplitOutput);
  const auto client = LoggedIn();
  client->ReadUntil("never", 500);
  // An unknown command of 1500 bytes: its echo and its error line make a
  // reply of some 3 KB, which unscaled pieces would spread over 25 s.
  const std::string line = "x" + std::string(1500, 'y') + "\r\n";
  const std::uint32_t before = clock.NowMs();
  client->connection().Send(line);
  std::string reply;
  int reads = 0;
  char buffer[64];
  for (int attempt = 0; attempt < 10000 && !reply.ends_with("> "); ++attempt) {
    const ReceiveResult result = client->connection().Receive(buffer, sizeof buffer, 100);
    ASSERT_EQ(result.status == IoStatus::kClosed || result.status == IoStatus::kError, false);
    if (result.status == IoStatus::kOk) {
      reply.append(buffer, result.count);
      ++reads;
    }
  }
  ASSERT_TRUE(reply.ends_with("> "));
  EXPECT_TRUE(reply.starts_with(line));
  EXPECT_GT(reads, 100);  // still in pieces
  EXPECT_LE(clock.NowMs() - before, 2000u);
}

TEST_F(FaultTest, GarbageSurroundsTheLinesButLeavesEchoAndWordsIntact) {
  With(Fault::kGarbage);
  Client client(network);
  ASSERT_TRUE(client.Connect());
  ASSERT_NE(client.Login().find('>'), std::string::npos);
  EXPECT_NE(client.banner.find("\xff\xfb\x01"), std::string::npos);
  EXPECT_NE(client.banner.find('\0'), std::string::npos);
  // The NUL comes in an earlier read than the password prompt.
  EXPECT_TRUE(client.banner.ends_with("password: "));
  EXPECT_GE(client.reads, 2);

  const std::string reply = client.Exchange("bsp line\r\n");
  EXPECT_TRUE(reply.starts_with("bsp line\r\n")) << reply;
  EXPECT_NE(reply.find_first_of("\xff\x8f\xa3\xfe\x80"), std::string::npos);
  EXPECT_EQ(reply.find('\0'), std::string::npos);
  EXPECT_EQ(WordOf(reply, "Operation Mode Selected", 5), "G.dmt");
  const std::string attenuation = WordOf(reply, "Downstream Attenuation", 4).value_or("");
  EXPECT_GT(std::stod(attenuation), 0.0) << attenuation;
}

TEST_F(FaultTest, NegotiateOffersOptionsAndWaitsForEveryAnswer) {
  With(Fault::kNegotiate);
  Client client(network);
  ASSERT_TRUE(client.Connect());
  // DO TERMINAL-TYPE, WILL ECHO, WILL SUPPRESS-GO-AHEAD, DO NAWS, and nothing else.
  EXPECT_EQ(client.ReadUntil("never", 1000), "\xff\xfd\x18\xff\xfb\x01\xff\xfb\x03\xff\xfd\x1f");
  // Three answers, one split over two sends: still no banner.
  client.connection().Send("\xff\xfc\x18\xff\xfd");
  client.connection().Send("\x01\xff\xfe\x03");
  EXPECT_EQ(client.ReadUntil("never", 1000), "");
  client.connection().Send("\xff\xfc\x1f");
  EXPECT_TRUE(client.ReadUntil("password: ").ends_with("Enter password: "));
  // Telnet commands in the input are no part of a line.
  client.connection().Send("admin\xff\xf1\r\n");
  EXPECT_TRUE(client.ReadUntil(">").ends_with("> "));
  client.connection().Send("ver\xff\xff\xff\xfa\x18\x00\xff\xf0sion\r\n"s);
  const std::string reply = client.ReadUntil(">");
  EXPECT_TRUE(reply.starts_with("ver\xffsion\r\nERROR: unknown command")) << reply;
}

TEST_F(FaultTest, BytePromptSendsThePasswordPromptAByteAtATime) {
  With(Fault::kBytePrompt);
  Client client(network);
  ASSERT_TRUE(client.Connect());
  client.ReadUntil("Router");
  std::string prompt;
  int reads = 0;
  for (int attempt = 0; attempt < 200 && !prompt.ends_with("password: "); ++attempt) {
    char buffer[64];
    const ReceiveResult r = client.connection().Receive(buffer, sizeof buffer, 100);
    if (r.status != IoStatus::kOk) continue;
    prompt.append(buffer, r.count);
    ++reads;
  }
  EXPECT_TRUE(prompt.ends_with("Enter password: ")) << prompt;
  EXPECT_GE(reads, 16);
}

TEST_F(FaultTest, CrNulEndsOutputLinesAsATelnetServerWouldButNotTheEcho) {
  With(Fault::kCrNul);
  Client client(network);
  ASSERT_TRUE(client.Connect());
  EXPECT_NE(client.Login("admin").find(std::string("\r\0\r\n> ", 6)), std::string::npos);
  EXPECT_EQ(client.banner.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(client.Exchange("bsp mode\r\n"),
            "bsp mode\r\nADSL Modem Mode is: multi\r"s + '\0' + "\r\n> ");
}

TEST_F(FaultTest, RefusalPromptHoldsAGreaterThanSign) {
  With(Fault::kRefusalPrompt);
  Client client(network);
  ASSERT_TRUE(client.Connect());
  EXPECT_EQ(client.Login("admin"), "\r\nLogin incorrect\r\nPassword> ");
}

TEST_F(FaultTest, CloseMidReplyStopsTheFirstReplyHalfwayAndCloses) {
  const std::string whole = LoggedIn()->Exchange("bsp line\r\n");
  With(Fault::kCloseMidReply);
  const auto client = LoggedIn();
  const std::string half = client->Exchange("bsp line\r\n");
  EXPECT_TRUE(client->closed);
  EXPECT_TRUE(half.starts_with("bsp line\r\n")) << half;
  EXPECT_EQ(half.find('>'), std::string::npos);
  EXPECT_LT(half.size(), whole.size() * 3 / 4);
}

TEST_F(FaultTest, BigListingPutsSixtyFourKilobytesBeforeTheOutput) {
  With(Fault::kBigListing);
  const auto client = LoggedIn();
  const std::string reply = client->Exchange("bsp mode\r\n");
  EXPECT_TRUE(reply.starts_with("bsp mode\r\nentry 0001 ---")) << reply.substr(0, 40);
  EXPECT_TRUE(reply.ends_with("\r\nADSL Modem Mode is: multi\r\n> "));
  EXPECT_EQ(reply.size(), 10u + 65536 + 27 + 2);
  EXPECT_EQ(std::count(reply.begin(), reply.end(), '>'), 1);
}

}  // namespace
}  // namespace quorvik::sim
