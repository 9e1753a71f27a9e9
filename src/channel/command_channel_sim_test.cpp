// The channel against the in-process simulated router: what the console
// relies on from the router (login, echo, prompt, batch queue, save,
// restart), and each of the router's faults as the channel meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/recording_reporter.h"
#include "channel/transcript.h"
#include "platform/clock.h"
#include "platform/testing/temp_dir.h"
#include "reply/reply_text.h"
#include "sim/router_setups.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik {
namespace {

using sim::Fault;

const std::string kNoPrompt = "Unable to receive message from modem for login via Telnet";

struct SimChannel {
  explicit SimChannel(sim::SimOptions options = {},
                      sim::RouterState start = sim::DefaultRouterState())
      : router(std::move(options), clock, std::move(start)), network(router, clock) {
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword(router.options().password);
  }
  std::string Word(const std::string& command, const std::string& key, int k) {
    std::string reply, word;
    if (channel.SendAndCollect(command, reply, 5000)) FindLineWord(reply, key, 1, k, word);
    return word;
  }

  VirtualClock clock;
  sim::SimRouter router;
  sim::SimNetwork network;
  RecordingReporter reporter{&clock};
  CommandChannel channel{network, clock, reporter};
};

TEST(ChannelSimTest, EachFaultMeetsTheChannelAsItsMessages) {
  struct Case {
    const char* name;
    std::function<void(sim::SimOptions&)> fault;
    bool loggedIn;
    std::string command;
    std::string operationMode;       // word 5 of "Operation Mode Selected"; empty: not read
    std::vector<std::string> boxes;  // every message shown, in order
    bool waitsItsLimit = false;
  };
  const auto with = [](Fault f) { return [f](sim::SimOptions& o) { o.faults.insert(f); }; };
  const Case cases[] = {
      {"none", [](sim::SimOptions&) {}, true, "bsp line\r\n", "G.dmt", {}},
      {"split output", with(Fault::kSplitOutput), true, "bsp line\r\n", "G.dmt", {}},
      {"garbage bytes", with(Fault::kGarbage), true, "bsp line\r\n", "G.dmt", {}},
      {"CR LF echo of a CR LF line", with(Fault::kCrLfEcho), true, "bsp line\r\n", "G.dmt", {}},
      {"CR LF echo of a bare LF line",
       with(Fault::kCrLfEcho),
       true,
       "bsp line\n",
       "",
       {"bsp line\n"},
       true},
      {"silent after login",
       with(Fault::kSilentAfterLogin),
       true,
       "bsp line\r\n",
       "",
       {"bsp line\r\n"},
       true},
      {"dropped after login",
       [](sim::SimOptions& o) {
         o.faults.insert(Fault::kDropAfterLines);
         o.dropAfterLines = 0;
       },
       true,
       "bsp line\r\n",
       "",
       {"bsp line\r\n"}},
      {"wrong password",
       with(Fault::kWrongPassword),
       false,
       "bsp line\r\n",
       "",
       {kNoPrompt, "Winsock connection is not created"}},
      {"options negotiated first", with(Fault::kNegotiate), true, "bsp line\r\n", "G.dmt", {}},
      {"options negotiated, garbage too",
       [](sim::SimOptions& o) {
         o.faults = {Fault::kNegotiate, Fault::kGarbage};
       },
       true,
       "bsp line\r\n",
       "G.dmt",
       {}},
      {"prompt a byte at a time", with(Fault::kBytePrompt), true, "bsp line\r\n", "G.dmt", {}},
      {"CR NUL line ends", with(Fault::kCrNul), true, "bsp line\r\n", "G.dmt", {}},
      {"refusal re-prompt holding >",
       with(Fault::kRefusalPrompt),
       false,
       "bsp line\r\n",
       "",
       {kNoPrompt, "Winsock connection is not created"}},
      {"closed in mid-reply",
       with(Fault::kCloseMidReply),
       true,
       "bsp line\r\n",
       "",
       {"bsp line\r\n"}},
      {"a 64 KB listing", with(Fault::kBigListing), true, "bsp line\r\n", "G.dmt", {}},
  };
  // The prompt pace meets each fault with the fixed pace's result.
  for (const Pace pace : {Pace::kFixed, Pace::kPrompt}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(PaceName(pace)) + ": " + c.name);
      sim::SimOptions options;
      c.fault(options);
      SimChannel s(options);
      s.channel.SetPace(pace);
      const std::uint32_t start = s.clock.NowMs();
      EXPECT_EQ(s.channel.RouterLogin(), c.loggedIn);
      if (c.loggedIn && pace == Pace::kPrompt) {
        EXPECT_NE(s.channel.prompt(), "");
      }
      EXPECT_EQ(s.Word(c.command, "Operation Mode Selected", 5), c.operationMode);
      EXPECT_EQ(s.reporter.Texts(), c.boxes);
      EXPECT_EQ(s.channel.IsOpen(), c.loggedIn);
      // Only a router that says nothing more makes a wait run to its limit.
      EXPECT_EQ(s.clock.NowMs() - start > 5000u, c.waitsItsLimit);
      // Nothing of the prompt pace's exchange is a pause.
      if (pace == Pace::kPrompt) {
        EXPECT_EQ(s.clock.SleptMs(), 0u);
      }
    }
  }
}

// What a standard Telnet server sends at connect, and what the console
// answers: nothing else goes out before the password.
TEST(ChannelSimTest, AnswersEachOptionOfferBeforeThePassword) {
  sim::SimOptions options;
  options.faults.insert(Fault::kNegotiate);
  SimChannel s(options);
  ASSERT_TRUE(s.channel.RouterLogin());
  EXPECT_EQ(s.router.Received(),
            "\xff\xfc\x18"  // WONT TERMINAL-TYPE
            "\xff\xfd\x01"  // DO ECHO
            "\xff\xfd\x03"  // DO SUPPRESS-GO-AHEAD
            "\xff\xfc\x1f"  // WONT NAWS
            "admin\r\n");
  std::string reply;
  ASSERT_TRUE(s.channel.SendAndCollect("bsp mode\r\n", reply, 5000));
  EXPECT_EQ(reply, "bsp mode\r\nADSL Modem Mode is: multi\r\n> ");
}

// A router that offers ECHO and SUPPRESS-GO-AHEAD at connect, as for a
// person's Telnet client: the console takes both, and reads the replies it
// reads from a router that negotiates nothing.
TEST(ChannelSimTest, TakesThePersonsOffersAndReadsTheSameReplies) {
  sim::SimOptions options;
  options.telnet = true;
  SimChannel s(options);
  ASSERT_TRUE(s.channel.RouterLogin());
  std::string reply;
  ASSERT_TRUE(s.channel.SendAndCollect("bsp mode\r\n", reply, 5000));
  EXPECT_EQ(reply, "bsp mode\r\nADSL Modem Mode is: multi\r\n> ");
  EXPECT_EQ(s.router.Received(),
            "\xff\xfd\x01"  // DO ECHO
            "\xff\xfd\x03"  // DO SUPPRESS-GO-AHEAD
            "admin\r\nbsp mode\r\n");
  EXPECT_TRUE(s.reporter.Texts().empty());
}

TEST(ChannelSimTest, LineDownShowsTheNotInShowtimeKey) {
  sim::SimOptions options;
  options.faults.insert(Fault::kLineDown);
  SimChannel s(options);
  ASSERT_TRUE(s.channel.RouterLogin());
  std::string reply;
  ASSERT_TRUE(s.channel.SendAndCollect("bsp channel\r\n", reply, 5000));
  EXPECT_NE(reply.find("Modem is NOT in SHOWTIME yet"), std::string::npos) << reply;
}

// The script shape: queued lines back to back, the delay and execute
// awaited, a new login 5000 ms later sees the change; then the save and a
// restart with a login once the router is back (after 15000 ms in the
// fixed pace; in the prompt pace as soon as it takes connections again).
TEST(ChannelSimTest, BatchSaveAndRestartKeepTheirPromises) {
  struct Case {
    Pace pace;
    std::uint32_t loggedInAfterBatchMs;    // from "batch execute" going out
    std::uint32_t loggedInAfterRestartMs;  // from "restart" going out
  };
  // The fixed pace: the exchange's 600 ms, the whole wait, the login's
  // three pauses. The prompt pace: when the batch has run, and when the
  // router takes connections again (10000 ms).
  const Case cases[] = {{Pace::kFixed, 600 + 5000 + 600, 15000 + 600},
                        {Pace::kPrompt, 5000, 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PaceName(c.pace));
    sim::SimOptions options;
    options.restartDownMs = 10000;
    SimChannel s(options);
    s.channel.SetPace(c.pace);
    ASSERT_TRUE(s.channel.RouterLogin());
    s.channel.SendCommand("batch add bsp glite\r\n");
    s.channel.SendCommand("batch add bsp ansi\r\n");
    std::string reply;
    EXPECT_TRUE(s.channel.SendAndCollect("batch delay 5\r\n", reply, 5000));
    const std::uint32_t executed = s.clock.NowMs();
    EXPECT_TRUE(s.channel.SendAndCollect("batch execute\r\n", reply, 5000));
    EXPECT_EQ(reply, "batch execute\r\n> ");
    ASSERT_TRUE(s.channel.ReconnectRouter(5000));
    EXPECT_EQ(s.clock.NowMs() - executed, c.loggedInAfterBatchMs);
    EXPECT_EQ(s.Word("bsp mode\r\n", "Modem Mode", 5), "Ansi");

    EXPECT_TRUE(s.channel.SaveRouterConfig());
    s.channel.SendCommand("bsp gdmt\r\n");
    const std::uint32_t restarted = s.clock.NowMs();
    EXPECT_TRUE(s.channel.RestartRouter(true));
    const std::uint32_t loggedIn = s.clock.NowMs();
    EXPECT_EQ(s.Word("bsp mode\r\n", "Modem Mode", 5), "Ansi");  // the saved one
    EXPECT_EQ(s.Word("version\r\n", "Version", 4), s.router.options().firmwareVersion);
    EXPECT_TRUE(s.reporter.boxes.empty());
    EXPECT_EQ(loggedIn - restarted, c.loggedInAfterRestartMs);
  }
}

// A router that refuses "restart" stays up with its running set-up: the
// refusal is read (in the prompt pace at its prompt, in the fixed pace
// after the wait), no login follows, and the connection stays logged in.
TEST(ChannelSimTest, ARefusedRestartIsNoRestart) {
  for (const Pace pace : {Pace::kFixed, Pace::kPrompt}) {
    SCOPED_TRACE(PaceName(pace));
    sim::SimOptions options;
    options.Refuse("restart");
    SimChannel s(options);
    s.channel.SetPace(pace);
    ASSERT_TRUE(s.channel.RouterLogin());
    s.channel.SendCommand("bsp glite\r\n");
    const std::uint32_t restarted = s.clock.NowMs();
    std::string refusal;
    EXPECT_FALSE(s.channel.RestartRouter(true, {}, &refusal));
    EXPECT_EQ(refusal, "ERROR: refused");
    EXPECT_TRUE(s.channel.IsOpen());
    EXPECT_EQ(s.Word("bsp mode\r\n", "Modem Mode", 5), "glite");
    EXPECT_EQ(s.router.ReceivedLines(), (std::vector<std::string>{"admin\r\n", "bsp glite\r\n",
                                                                  "restart\r\n", "bsp mode\r\n"}));
    EXPECT_TRUE(s.reporter.boxes.empty());
    if (pace == Pace::kPrompt) {
      EXPECT_LT(s.clock.NowMs() - restarted, 5000u);
    }
  }
}

// A transcript file in a directory of its own, read back whole.
struct TranscriptFile {
  std::string Text() const {
    std::ifstream in(dir.path() / "t.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  testing::TempDir dir;
};

// The PPP password and the write communities pass through the transcript
// before any page has told the channel they are secrets (the first read of
// the set-up, the first listing of the communities), in either direction,
// however the router's output is cut: only the mask reaches the file.
TEST(ChannelSimTest, TheTranscriptMasksMarkedWordsHoweverTheReadsCutThem) {
  sim::RouterState start = sim::DemoRouterState();
  for (int n = 0; n < 10000; ++n) {
    start.snmp.push_back({"w" + std::to_string(100000 + n), true, n % 2 ? "" : "192.168.1.5"});
  }
  for (const bool split : {false, true}) {
    SCOPED_TRACE(split ? "split output" : "2 KB reads");
    sim::SimOptions options;
    if (split) options.faults.insert(Fault::kSplitOutput);
    SimChannel s(options, start);
    TranscriptFile file;
    {
      Transcript transcript(file.dir.path() / "t.log");
      s.channel.SetTranscript(&transcript);
      s.channel.AddSecretMarker("access write ");  // as the SNMP page does
      ASSERT_TRUE(s.channel.RouterLogin());
      std::string reply;
      for (const char* line : {"fm cat initppp\n", "ppp config\r\n"}) {
        ASSERT_TRUE(s.channel.SendAndCollect(line, reply, 5000));
        EXPECT_NE(reply.find("1 welogin demo@isp demo\r\n"), std::string::npos);
      }
      ASSERT_TRUE(
          s.channel.SendAndCollect("batch add ppp 1 welogin demo@isp demo\r\n", reply, 5000));
      ASSERT_TRUE(s.channel.SendAndCollect("snmp access list\r\n", reply, 60000));
      EXPECT_NE(reply.find("access write w109999\r\n"), std::string::npos);
      s.channel.SendRaw("ip snmp access write w100");
      s.channel.SendRaw("007\r\n");
      s.channel.DropConnection();
      s.channel.SetTranscript(nullptr);
    }
    const std::string text = file.Text();
    EXPECT_EQ(text.find("demo@isp demo"), std::string::npos);
    EXPECT_NE(text.find("1 welogin demo@isp ********\\r\\n"), std::string::npos);
    EXPECT_NE(text.find("batch add ppp 1 welogin demo@isp ********\\r\\n"), std::string::npos);
    EXPECT_EQ(text.find(" w1"), std::string::npos) << "a write community in the transcript";
    EXPECT_NE(text.find("access read public"), std::string::npos);
  }
}

}  // namespace
}  // namespace quorvik
