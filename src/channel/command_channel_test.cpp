// SendAndCollect, SendCommand, SaveRouterConfig and the raw send and
// receive against a scripted router on the virtual clock.
#include "channel/command_channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>

#include "channel/testing/channel_test_fixture.h"
#include "channel/testing/fake_connection.h"
#include "channel/testing/recording_reporter.h"
#include "channel/transcript.h"
#include "platform/testing/temp_dir.h"

namespace quorvik {
namespace {

using namespace std::string_literals;

const std::string kAbsent = "Winsock connection is not created";

// One table row's own channel, logged in to a scripted router whose one
// login read brings both prompts.
struct FreshChannel {
  struct Parts {
    VirtualClock& clock;
    RecordingReporter& reporter;
    CommandChannel& channel;
    FakeLink& link;
  };
  bool LogIn() {
    link.ArriveAfterConnect(0, "password: >");
    return channel.RouterLogin();
  }
  Parts parts() { return {clock, reporter, channel, link}; }

  VirtualClock clock{1000};
  FakeNetwork network{clock};
  RecordingReporter reporter{&clock};
  CommandChannel channel{network, clock, reporter};
  FakeLink& link = network.ScriptNext();
};

// 1024 lines of 64 bytes.
std::string BigListing() {
  std::string listing;
  for (int n = 0; n < 1024; ++n) {
    std::string line = "route " + std::to_string(10000 + n) + " ";
    listing += line + std::string(62 - line.size(), '.') + "\r\n";
  }
  return listing;
}

// The echo, the listing and the prompt in reads of 2048 bytes, `gapMs` apart.
std::vector<TimedRead> BigListingReads(const std::string& echo, std::uint32_t gapMs) {
  const std::string all = echo + BigListing() + "> ";
  std::vector<TimedRead> reads;
  for (std::size_t at = 0; at < all.size(); at += 2048) {
    reads.push_back({static_cast<std::uint32_t>(reads.size()) * gapMs, all.substr(at, 2048)});
  }
  return reads;
}

TEST_F(ChannelTest, CollectsFromTheEchoToThePrompt) {
  const std::string kMode = "bsp mode\r\n";
  // The base case: "bsp mode" answered whole and at once, the router staying
  // on; each row gives what differs.
  struct Case {
    const char* name;
    std::vector<TimedRead> reads;
    std::string reply = {};  // "": the exchange failed
    bool ok = true;
    std::uint32_t tookMs = 600;  // from the send to the return
    std::string command = "bsp mode\r\n";
    bool closeAfterSend = false;
  };
  const Case cases[] = {
      {.name = "one read",
       .reads = {{0, kMode + "Mode: G.dmt\r\n> "}},
       .reply = kMode + "Mode: G.dmt\r\n> "},
      {.name = "prompt in a later read",
       .reads = {{0, kMode}, {700, "Mode\r\n> "}},
       .reply = kMode + "Mode\r\n> ",
       .tookMs = 1200},
      {.name = "unread output of earlier lines dropped",
       .reads = {{0, "batch add a\r\n> junk"}, {300, kMode + "X\r\n> "}},
       .reply = kMode + "X\r\n> ",
       .tookMs = 1100},
      {.name = "echo split over two reads",
       .reads = {{0, "junk bsp mo"}, {300, "de\r\nok\r\n> "}},
       .reply = kMode + "ok\r\n> ",
       .tookMs = 1100},
      {.name = "every read that has arrived is taken in one step",
       .reads = {{0, "batch add a\r\n> junk bsp mo"}, {0, "de\r\nok"}, {0, "\r\n> "}},
       .reply = kMode + "ok\r\n> "},
      {.name = "a 64 KB listing in 2 KB reads, all there at once",
       .reads = BigListingReads(kMode, 0),
       .reply = kMode + BigListing() + "> "},
      {.name = "a 64 KB listing in 2 KB reads, 20 ms apart",
       .reads = BigListingReads(kMode, 20),
       .reply = kMode + BigListing() + "> ",
       .tookMs = 100 + 500 * 2 + 500},
      {.name = "a \">\" inside a line of the output ends nothing: the reply runs to the prompt",
       .reads = {{0, "ip route\r\nA > B\r\n"}, {1000, "C\r\n> "}},
       .reply = "ip route\r\nA > B\r\nC\r\n> ",
       .tookMs = 1500,
       .command = "ip route\r\n"},
      {.name = "NUL bytes are dropped, the text after them kept",
       .reads = {{0, "v\r\nabc\r\0\r\nde\0f\r\0\r\n> "s}},
       .reply = "v\r\nabc\r\r\ndef\r\r\n> ",
       .command = "v\r\n"},
      {.name = "prompt exactly at the limit",
       .reads = {{100 + 5000, kMode + "> "}},
       .reply = kMode + "> ",
       .tookMs = 5600},
      {.name = "prompt one ms after the limit",
       .reads = {{100 + 5001, kMode + "> "}},
       .ok = false,
       .tookMs = 5101},
      {.name = "CR LF echo of a bare LF never matches",
       .reads = {{0, "ip nat\r\nNAT on\r\n> "}},
       .ok = false,
       .tookMs = 5101,
       .command = "ip nat\n"},
      {.name = "silent router", .reads = {}, .ok = false, .tookMs = 5101},
      {.name = "closed router ends the exchange at once",
       .reads = {},
       .ok = false,
       .tookMs = 100,
       .closeAfterSend = true},
      {.name = "closed in mid-reply",
       .reads = {{0, kMode + "Mode: G"}},
       .ok = false,
       .tookMs = 100,
       .closeAfterSend = true},
      {.name = "closed after a whole reply",
       .reads = {{0, kMode + "X\r\n> "}},
       .reply = kMode + "X\r\n> ",
       .closeAfterSend = true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshChannel rig;
    ASSERT_TRUE(rig.LogIn());
    auto [clock, reporter, channel, link] = rig.parts();
    AnswerNextSend(link, c.reads);
    if (c.closeAfterSend) link.CloseAfterConnect(clock.NowMs() - link.connectedAt());

    std::string reply = "stale";
    const std::uint32_t sentAt = clock.NowMs();
    EXPECT_EQ(channel.SendAndCollect(c.command, reply, 5000), c.ok);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(clock.NowMs() - sentAt, c.tookMs);
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(link.sent(), "\r\n" + c.command);
    if (c.ok) {
      EXPECT_TRUE(reporter.boxes.empty());
    } else {
      ASSERT_EQ(reporter.boxes.size(), 1u);
      EXPECT_EQ(reporter.boxes[0].text, c.command);
      EXPECT_EQ(reporter.boxes[0].caption, "Error");
    }
    // No read ever waits past the limit of its exchange.
    EXPECT_LE(link.longestReceiveWaitMs(), 5001u);
  }
}

// A router that never stops talking: past 16 MB the exchange ends as at
// its limit, at once, without waiting for the limit.
TEST_F(ChannelTest, AReplyPastItsBoundEndsWithTheTimeOutMessage) {
  FreshChannel rig;
  ASSERT_TRUE(rig.LogIn());
  auto [clock, reporter, channel, link] = rig.parts();
  const std::string command = "ip route\r\n";
  const std::string block(64 * 1024, 'r');
  link.onSend = [&](FakeLink& l, std::string_view) {
    l.ArriveIn(0, command);
    for (std::size_t sent = 0; sent <= CommandChannel::kMaxCollectBytes; sent += block.size()) {
      l.ArriveIn(0, block);
    }
    l.ArriveIn(0, "\r\n> ");
    l.onSend = nullptr;
  };
  std::string reply = "stale";
  const std::uint32_t sentAt = clock.NowMs();
  EXPECT_FALSE(channel.SendAndCollect(command, reply, 5000));
  EXPECT_EQ(reply, "");
  EXPECT_EQ(reporter.Texts(), std::vector<std::string>{command});
  EXPECT_EQ(clock.NowMs() - sentAt, 100u);
  EXPECT_TRUE(channel.IsOpen());
}

TEST_F(ChannelTest, AnEarlierEchoOfTheSameLineReturnsTheEarlierReply) {
  int asked = 0;
  network_.responder = [&asked](const std::string&) { return "route " + std::to_string(++asked); };
  ASSERT_TRUE(channel_.RouterLogin());
  channel_.SendCommand("ip route\r\n");
  std::string reply;
  ASSERT_TRUE(channel_.SendAndCollect("ip route\r\n", reply, 5000));
  EXPECT_EQ(reply, "ip route\r\nroute 1\r\n> ");
}

TEST_F(ChannelTest, FailedSendsLeaveTheReplyAndTheChannelAsTheyWere) {
  struct Case {
    const char* name;
    bool open;
    std::function<void(FakeLink&)> fault;
    std::string text;
    std::string caption;
  };
  const Case cases[] = {
      {"absent", false, nullptr, kAbsent, "Error"},
      {"send error", true, [](FakeLink& l) { l.failSends = true; }, "Send And Return FAILED",
       "SEND ERROR"},
      {"part sent", true, [](FakeLink& l) { l.sendReturns = 3; }, "Send And Return FAILED",
       "SEND ERROR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock(1000);
    FakeNetwork network(clock, [](const std::string&) { return "x"; });
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    if (c.open) {
      ASSERT_TRUE(channel.RouterLogin());
      c.fault(network.LastLink());
    }
    const std::uint64_t slept = clock.SleptMs();
    std::string reply = "kept";
    EXPECT_FALSE(channel.SendAndCollect("bsp line\r\n", reply, 5000));
    EXPECT_EQ(reply, "kept");
    EXPECT_EQ(channel.IsOpen(), c.open);
    EXPECT_EQ(clock.SleptMs(), slept);
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0].text, c.text);
    EXPECT_EQ(reporter.boxes[0].caption, c.caption);
  }
}

TEST_F(ChannelTest, CollectNearTheCounterWrapKeepsItsLimit) {
  for (std::uint32_t start : {0xFFFFFFFFu - 1000, 0xFFFFFFFFu - 4000, 0xFFFFFFFFu - 600}) {
    SCOPED_TRACE(start);
    VirtualClock clock(start);
    FakeNetwork network(clock, [](const std::string& line) -> std::optional<std::string> {
      if (line == "bsp mode\r\n") return "Mode: T1.413";
      return std::nullopt;  // silence
    });
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    ASSERT_TRUE(channel.RouterLogin());
    std::string reply;
    EXPECT_TRUE(channel.SendAndCollect("bsp mode\r\n", reply, 5000));
    EXPECT_EQ(reply, "bsp mode\r\nMode: T1.413\r\n> ");

    const std::uint32_t sentAt = clock.NowMs();
    EXPECT_FALSE(channel.SendAndCollect("bsp line\r\n", reply, 5000));
    ASSERT_EQ(reporter.Texts(), std::vector<std::string>{"bsp line\r\n"});
    EXPECT_EQ(static_cast<std::uint32_t>(reporter.boxes[0].atMs - sentAt), 5101u);
  }
}

TEST_F(ChannelTest, SendCommandSendsAtOnceAndNeverPausesWithoutABuffer) {
  FakeLink& link = OpenScripted();
  const std::uint64_t slept = clock_.SleptMs();
  const int receives = link.receiveCalls();
  for (std::uint32_t delay : {0u, 200u, 5000u}) {
    EXPECT_EQ(channel_.SendCommand("batch add ip nat on\r\n", nullptr, 0, delay), 21);
  }
  EXPECT_EQ(clock_.SleptMs(), slept);
  EXPECT_EQ(link.receiveCalls(), receives);
  EXPECT_EQ(network_.SentLines(),
            (std::vector<std::string>{"s3cret\r\n", "batch add ip nat on\r\n",
                                      "batch add ip nat on\r\n", "batch add ip nat on\r\n"}));
  EXPECT_TRUE(reporter_.boxes.empty());
}

TEST_F(ChannelTest, SendCommandWithABufferPausesThenReadsOnce) {
  struct Case {
    const char* name;
    std::vector<TimedRead> reads;
    long result;
    std::string inBuffer;
  };
  const Case cases[] = {
      {"reply waiting", {{0, "version\r\nV 4.14\r\n> "}}, 19, "version\r\nV 4.14\r\n> "},
      {"only the first read", {{0, "version\r\n"}, {0, "V 4.14"}}, 9, "version\r\n"},
      {"cut at the buffer size", {{0, std::string(40, 'v')}}, 32, std::string(32, 'v')},
      {"silent router", {}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshChannel rig;
    ASSERT_TRUE(rig.LogIn());
    auto [clock, reporter, channel, link] = rig.parts();
    AnswerNextSend(link, c.reads);
    const std::uint64_t slept = clock.SleptMs();

    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(channel.SendCommand("version\r\n", buffer, sizeof buffer, 300), c.result);
    EXPECT_EQ(clock.SleptMs() - slept, 300u);
    EXPECT_EQ(std::string(buffer, c.inBuffer.size()), c.inBuffer);
    for (std::size_t i = c.inBuffer.size(); i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '\0');
    EXPECT_EQ(link.receiveCalls(), 2);  // the login's read and this one
  }
}

TEST_F(ChannelTest, SendCommandReportsAShortSendAndStaysOpen) {
  FakeLink& link = OpenScripted();
  link.sendReturns = 4;
  channel_.SendCommand("batch add ppp\r\n");
  link.failSends = true;
  EXPECT_EQ(channel_.SendCommand("batch add ppp\r\n"), -1);
  EXPECT_EQ(reporter_.Texts(), std::vector<std::string>(2, "Error sending Winsock command"));
  EXPECT_EQ(reporter_.boxes[0].caption, "Error");
  EXPECT_TRUE(channel_.IsOpen());
}

TEST_F(ChannelTest, AnAbsentChannelSaysSoOncePerCallAndSendsNothing) {
  std::string reply = "kept";
  channel_.SendCommand("batch add a\r\n");
  channel_.SendAndCollect("bsp mode\r\n", reply, 5000);
  channel_.SendCommand("batch add b\r\n", nullptr, 0, 200);
  channel_.SendAndCollect("bsp line\r\n", reply, 5000);
  EXPECT_EQ(reporter_.Texts(), std::vector<std::string>(4, kAbsent));
  EXPECT_EQ(reply, "kept");
  EXPECT_EQ(network_.ConnectionsCreated(), 0);
  EXPECT_EQ(clock_.SleptMs(), 0u);

  char buffer[4];
  EXPECT_EQ(channel_.SendRaw("x\r\n"), -1);
  EXPECT_EQ(channel_.ReceiveRaw(buffer, sizeof buffer, 100).status, IoStatus::kError);
  EXPECT_EQ(reporter_.boxes.size(), 4u);  // the raw calls show nothing
}

TEST_F(ChannelTest, SaveRouterConfigNeedsConfigurationSavedInTheReply) {
  struct Case {
    const char* name;
    bool open;
    std::optional<std::string> answer;  // nullopt: the router stays silent
    bool saved;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"saved", true, "Configuration saved", true, {}},
      {"not saved", true, "Save failed", false, {"Error saving configuration"}},
      {"time-out shows two boxes",
       true,
       std::nullopt,
       false,
       {"config save\r\n", "Error saving configuration"}},
      {"absent", false, "", false, {kAbsent, "Error saving configuration"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock(1000);
    const auto answer = c.answer;
    FakeNetwork network(clock, [answer](const std::string&) { return answer; });
    RecordingReporter reporter(&clock);
    CommandChannel channel(network, clock, reporter);
    if (c.open) {
      ASSERT_TRUE(channel.RouterLogin());
    }
    const std::uint32_t sentAt = clock.NowMs();

    EXPECT_EQ(channel.SaveRouterConfig(), c.saved);
    EXPECT_EQ(reporter.Texts(), c.boxes);
    if (c.open) {
      EXPECT_EQ(network.SentLines().back(), "config save\r\n");
    }
    if (c.open && !c.answer) {
      EXPECT_EQ(reporter.boxes[0].atMs - sentAt, 100u + 30001u);
    }
  }
}

// The records of a transcript file as "DIRECTION TEXT", timestamps checked
// and cut off.
std::vector<std::string> TranscriptRecords(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> records;
  const std::regex stamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} ([<>*]) (.*)$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, stamp)) << line;
    records.push_back(m[1].str() + " " + m[2].str());
  }
  return records;
}

TEST_F(ChannelTest, TranscriptRecordsEveryExchangeButNeverThePassword) {
  const testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "t.log";
  {
    Transcript transcript(file);
    ASSERT_TRUE(transcript.ok());
    channel_.SetTranscript(&transcript);
    network_.responder = [](const std::string&) { return "V\t1"; };
    ASSERT_TRUE(channel_.RouterLogin());
    std::string reply;
    ASSERT_TRUE(channel_.SendAndCollect("version\r\n", reply, 5000));
    channel_.SendRaw("ip route\r\n");
    char buffer[64];
    channel_.ReceiveRaw(buffer, sizeof buffer, 100);
    channel_.DropConnection();
    channel_.SetTranscript(nullptr);
  }
  EXPECT_EQ(TranscriptRecords(file), (std::vector<std::string>{
                                         "* connect 127.0.0.1",
                                         "< password: ",
                                         "> ********\\r\\n",
                                         "< > ",
                                         "> version\\r\\n",
                                         "< version\\r\\nV\\t1\\r\\n> ",
                                         "> ip route\\r\\n",
                                         "< ip route\\r\\nV\\t1\\r\\n> ",
                                         "* closed",
                                     }));
}

// A router that echoes the password at login and lists it among its SNMP
// communities, and lines sent with it: where it stands as a secret (the
// echo, a write community, a delete line's known community) it never
// reaches the file; where its characters stand as something else (a read
// community, a route's label) they stay readable.
TEST_F(ChannelTest, TranscriptMasksThePasswordWhereItStandsAsASecret) {
  const testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "t.log";
  {
    Transcript transcript(file);
    channel_.SetTranscript(&transcript);
    FakeLink& link = network_.ScriptNext();
    link.ArriveAfterConnect(0, "password: ");
    AnswerNextSend(link, {{5, "s3cret\r\n> "}});
    ASSERT_TRUE(channel_.RouterLogin());
    AnswerNextSend(link,
                   {{0, "snmp access list\r\naccess read s3cret\r\naccess write s3cret\r\n> "}});
    std::string reply;
    ASSERT_TRUE(channel_.SendAndCollect("snmp access list\r\n", reply, 5000));
    EXPECT_NE(reply.find("write s3cret"), std::string::npos);  // the page still sees it
    channel_.SendRaw("ip snmp access delete s3cret 0.0.0.0\r\n");
    channel_.SendRaw("ip route add s3cret 10.1.0.0 192.168.1.1 ff:ff:0:0 1 0 \r\n");
    channel_.SetTranscript(nullptr);
  }
  EXPECT_EQ(TranscriptRecords(file),
            (std::vector<std::string>{
                "* connect 127.0.0.1",
                "< password: ",
                "> ********\\r\\n",
                "< ********\\r\\n> ",
                "> snmp access list\\r\\n",
                "< snmp access list\\r\\naccess read s3cret\\r\\naccess write ********\\r\\n> ",
                "> ip snmp access delete ******** 0.0.0.0\\r\\n",
                "> ip route add s3cret 10.1.0.0 192.168.1.1 ff:ff:0:0 1 0 \\r\\n",
            }));
}

// Write communities are Telnet passwords too: the word after the marker is
// masked in the listing that first shows it and in the line that adds it;
// the read communities beside them stay readable.
TEST_F(ChannelTest, TranscriptMasksTheWordAfterASecretMarker) {
  const testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "t.log";
  {
    Transcript transcript(file);
    channel_.SetTranscript(&transcript);
    channel_.AddSecretMarker("access write ");
    FakeLink& link = network_.ScriptNext();
    link.ArriveAfterConnect(0, "password: \r\n> ");
    ASSERT_TRUE(channel_.RouterLogin());
    AnswerNextSend(link, {{0,
                           "snmp access list\r\naccess read public\r\naccess write  tiger "
                           "10.0.0.9\r\naccess write lion\r\naccess write \r\n> "}});
    std::string reply;
    ASSERT_TRUE(channel_.SendAndCollect("snmp access list\r\n", reply, 5000));
    EXPECT_NE(reply.find("tiger"), std::string::npos);  // the page still sees it
    channel_.SendRaw("ip snmp access write puma\r\n");
    channel_.SetTranscript(nullptr);
  }
  const auto records = TranscriptRecords(file);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[4],
            "< snmp access list\\r\\naccess read public\\r\\naccess write  ******** "
            "10.0.0.9\\r\\naccess write ********\\r\\naccess write \\r\\n> ");
  EXPECT_EQ(records[5], "> ip snmp access write ********\\r\\n");
}

// Secrets cut by read and send boundaries: a password echoed a byte at a
// time, a listing that splits it, a write community split over two sends,
// a start of the password left when the router closes.
TEST_F(ChannelTest, TranscriptMasksSecretsHoweverTheStreamIsCut) {
  const testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "t.log";
  {
    Transcript transcript(file);
    channel_.SetTranscript(&transcript);
    channel_.AddSecret("private");
    FakeLink& link = network_.ScriptNext();
    link.redirectedTo = "127.0.0.1:2323";
    link.ArriveAfterConnect(0, "password: ");
    std::vector<TimedRead> echo;
    for (char c : std::string("s3cret")) echo.push_back({5, std::string(1, c)});
    echo.push_back({5, "\r\n> "});
    AnswerNextSend(link, echo);
    channel_.SetRouterAddress("192.168.1.1");
    ASSERT_TRUE(channel_.RouterLogin());
    AnswerNextSend(link, {{0, "snmp access list\r\naccess read public\r\naccess wr"},
                          {5, "ite s3c"},
                          {10, "ret\r\naccess write priv"},
                          {10, "ate\r\n> access write s3"}});
    std::string reply;
    ASSERT_TRUE(channel_.SendAndCollect("snmp access list\r\n", reply, 5000));
    EXPECT_NE(reply.find("write s3cret\r\naccess write private"), std::string::npos);
    channel_.SendRaw("ip snmp access write pri");
    channel_.SendRaw("vate\r\n");
    link.CloseAfterConnect(clock_.NowMs() - link.connectedAt());
    char buffer[64];
    EXPECT_EQ(channel_.ReceiveRaw(buffer, sizeof buffer, 100).status, IoStatus::kClosed);
    channel_.DropConnection();
    channel_.SetTranscript(nullptr);
  }
  EXPECT_EQ(TranscriptRecords(file),
            (std::vector<std::string>{
                "* connect 192.168.1.1 via 127.0.0.1:2323",
                "< password: ",
                "> ********\\r\\n",
                "< ********",
                "< \\r\\n> ",
                "> snmp access list\\r\\n",
                "< snmp access list\\r\\naccess read public\\r\\n",
                // A start of a known secret waits for the rest of the word.
                "< access write ",
                "< ********\\r\\naccess write ",
                "< ********\\r\\n> access write ",
                "> ip snmp access write ",
                "> ********\\r\\n",
                "< ********",  // the "s3" the router sent last, given out at its close
                "* peer closed",
                "* closed",
            }));
}

TEST(Transcript, IsOwnedByTheUserAloneAndBounded) {
  const testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "t.log";
  {
    std::ofstream old(file);
    old << "an older transcript\n";
  }
  std::filesystem::permissions(file, std::filesystem::perms::all);
  {
    Transcript transcript(file, 300);
    ASSERT_TRUE(transcript.ok());
    for (int i = 0; i < 20; ++i) transcript.Sent("batch add ip route " + std::to_string(i));
  }
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::vector<std::string> records = TranscriptRecords(file);
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.front(), "> batch add ip route 0");
  EXPECT_EQ(records.back(), "* transcript cut: it reached its limit of 300 bytes");
  EXPECT_LE(std::filesystem::file_size(file), 300u + 80u);
}

TEST(Transcript, IsNotOkWhereItCannotWrite) {
  Transcript transcript("/nonexistent-dir/for/quorvik/t.log");
  EXPECT_FALSE(transcript.ok());
  transcript.Sent("harmless");
}

}  // namespace
}  // namespace quorvik
