#include "frontends/text/exec_command.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "frontends/text/exec_reporter.h"
#include "platform/clock.h"

namespace quorvik {
namespace {

TEST(PrepareCommandLineTest, UnescapesAndEndsEveryLine) {
  struct Case {
    const char* argument;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {"version", "version\r\n"},
      {"", "\r\n"},
      {"ip nat\\r\\n", "ip nat\r\n"},
      {"fm cat initppp\\n", "fm cat initppp\n"},
      {"say \\x41\\\\", "say A\\\r\n"},
      {"a\\r\\nb", std::nullopt},
      {"a\\tb", std::nullopt},
      {"a\\x00b", std::nullopt},
      {"a\\x7f", std::nullopt},
      {"a\\r", std::nullopt},
      {"a\\r\\r\\n", std::nullopt},
      {"a\\n\\n", std::nullopt},
      {"a\\x80b", std::nullopt},
      {"caf\xc3\xa9", std::nullopt},
      {"~", "~\r\n"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(PrepareCommandLine(c.argument, error), c.line) << c.argument;
    EXPECT_EQ(error.empty(), c.line.has_value()) << c.argument;
  }
}

TEST(PrepareCommandLineTest, TheErrorNamesTheArgumentAndItsByteAsTheyAre) {
  std::string error;
  EXPECT_EQ(PrepareCommandLine("\x1b[2J", error), std::nullopt);
  EXPECT_EQ(error,
            "the line \"\x1b[2J\" holds a control character (\x1b) before its end; it is not sent "
            "to the router");
  EXPECT_EQ(PrepareCommandLine("a\\xffb", error), std::nullopt);
  EXPECT_EQ(error,
            "the line \"a\\xffb\" holds a byte above 0x7e (\xff) before its end; it is not sent to "
            "the router");
}

// exec and save against a scripted router: the records on the one output
// stream, in the order they happen, and the exit status.
class ExecRunTest : public ::testing::Test {
 protected:
  ExecRunTest() {
    network.responder = [this](const std::string& line) -> std::optional<std::string> {
      auto it = replies.find(line);
      return it == replies.end() ? std::optional<std::string>("") : it->second;
    };
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword("secret");
  }

  // nullopt: the router says nothing at all to that line.
  std::map<std::string, std::optional<std::string>> replies;
  VirtualClock clock;
  FakeNetwork network{clock};
  std::ostringstream out;
  RecordWriter writer{out, RecordFormat::kText};
  ExecReporter reporter{writer};
  CommandChannel channel{network, clock, reporter};
};

TEST_F(ExecRunTest, ExecPrintsEachReplyAndStopsAtTheFirstFailedExchange) {
  struct Case {
    const char* name;
    std::map<std::string, std::optional<std::string>> replies;
    int status;
    std::vector<std::string> sent;  // after the password
    std::string out;
  };
  const Case cases[] = {
      {"every line answered",
       {{"version\r\n", "Version 4.1.7"}},
       kExitOk,
       {"version\r\n", "ip route\r\n", "bsp mode\r\n"},
       "reply version\\r\\nVersion 4.1.7\\r\\n> \n"
       "reply ip route\\r\\n\\r\\n> \n"
       "reply bsp mode\\r\\n\\r\\n> \n"},
      {"a silent second line",
       {{"ip route\r\n", std::nullopt}},
       kExitExchangeFailed,
       {"version\r\n", "ip route\r\n"},
       "reply version\\r\\n\\r\\n> \n"
       "box Error: ip route\\r\\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies = c.replies;
    network.ClearLog();
    out.str("");
    EXPECT_EQ(RunExec(channel, {"version\r\n", "ip route\r\n", "bsp mode\r\n"}, writer), c.status);
    std::vector<std::string> sent = {"secret\r\n"};
    sent.insert(sent.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(network.SentLines(), sent);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_FALSE(channel.IsOpen());
  }
}

TEST(ExecFileTest, EachLineOfTheFileIsOneCommandLineWithTheArgumentsEscapes) {
  std::string error;
  EXPECT_EQ(
      CommandLinesOfFile("version\r\nip route\nbatch add x\\x41y\nlast", error),
      (std::vector<std::string>{"version\r\n", "ip route\r\n", "batch add xAy\r\n", "last\r\n"}))
      << error;
  EXPECT_EQ(CommandLinesOfFile("", error), std::vector<std::string>{});
  EXPECT_EQ(CommandLinesOfFile("\n", error), std::vector<std::string>{"\r\n"});
  // A line the router must not get stops it all, named by its number.
  EXPECT_EQ(CommandLinesOfFile("version\nip\x01route\n", error), std::nullopt);
  EXPECT_EQ(error.rfind("line 2: the line \"ip\x01route\" holds a control character", 0), 0u)
      << error;
}

TEST_F(ExecRunTest, ExecUnderJsonPrintsTheLineTheTextAndTheWholeReply) {
  replies = {{"version\r\n", "Version 4.1.7"}, {"ip route\r\n", std::nullopt}};
  RecordWriter json{out, RecordFormat::kJson};
  ExecReporter jsonReporter{json};
  CommandChannel jsonChannel{network, clock, jsonReporter};
  jsonChannel.SetRouterAddress("127.0.0.1");
  jsonChannel.SetRouterPassword("secret");
  EXPECT_EQ(RunExec(jsonChannel, {"version\r\n", "ip route\r\n"}, json), kExitExchangeFailed);
  EXPECT_EQ(out.str(),
            "{\"record\":\"reply\",\"line\":\"version\",\"text\":\"Version 4.1.7\","
            "\"raw\":\"version\\r\\nVersion 4.1.7\\r\\n> \"}\n"
            "{\"record\":\"box\",\"caption\":\"Error\",\"text\":\"ip route\\r\\n\"}\n");
}

TEST_F(ExecRunTest, SaveNeedsTheRoutersConfirmation) {
  struct Case {
    std::optional<std::string> answer;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"Configuration saved", kExitOk, ""},
      {"Saving failed", kExitExchangeFailed, "box Error: Error saving configuration\n"},
      {std::nullopt, kExitExchangeFailed,
       "box Error: config save\\r\\n\nbox Error: Error saving configuration\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(silence)"));
    replies = {{"config save\r\n", c.answer}};
    network.ClearLog();
    out.str("");
    EXPECT_EQ(RunSave(channel), c.status);
    EXPECT_EQ(network.SentLines(), (std::vector<std::string>{"secret\r\n", "config save\r\n"}));
    EXPECT_EQ(out.str(), c.out);
    EXPECT_FALSE(channel.IsOpen());
  }
}

TEST_F(ExecRunTest, FailedLoginSendsNoLine) {
  network.failCreate = true;
  // No connection could be made: the router was not reached.
  EXPECT_EQ(RunExec(channel, {"version\r\n"}, writer), kExitUnreachable);
  EXPECT_EQ(RunSave(channel), kExitUnreachable);
  EXPECT_EQ(network.Sent(), "");
  EXPECT_EQ(out.str(),
            "box Error: Unable to create a winsock connection\\n\n"
            "box Error: Unable to create a winsock connection\\n\n");
}

}  // namespace
}  // namespace quorvik
