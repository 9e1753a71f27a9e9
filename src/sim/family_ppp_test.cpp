// The PPP family: the channel lines the console sends, the set-up file
// they make ("fm cat initppp", "ppp config"), PPTP, and the round trip of
// the family's saved lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/router_setups.h"
#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using testing::Commands;
using testing::WordOf;

TEST(PppCommandTest, ChannelLinesSetTheirFieldsAndTheFileShowsThem) {
  Commands commands;
  for (const char* line : {
           "ppp interface 2 localip 10.0.0.2 ",
           "ppp 2 pvc 8 35 ip",
           "ppp 2 welogin user@isp s3cret",
           "ppp 2 enableprimarydns relay",
           "ppp 2 gateway local",
           "ppp 2 enable",
           "ppp 2 llc 1",
           "ppp 2 echo every 10",
           "ppp 2 interface 0 ",
           "ppp 2 tunnel 1 ",
       }) {
    EXPECT_EQ(commands.Run(line), "") << line;
  }
  ASSERT_EQ(commands.state.ppp.size(), 1u);
  const PppChannel& ppp = commands.state.ppp[0];
  EXPECT_EQ(ppp.number, 2);
  EXPECT_EQ(ppp.service, "pvc");
  EXPECT_EQ(ppp.vpi * 1000 + ppp.vci, 8035);
  EXPECT_EQ(ppp.user + " " + ppp.password, "user@isp s3cret");
  EXPECT_EQ(ppp.localIp, "10.0.0.2");
  EXPECT_TRUE(ppp.primaryDnsRelay && ppp.gatewayLocal && ppp.enabled && ppp.llc);
  EXPECT_EQ(ppp.echoEverySeconds, 10);
  EXPECT_EQ(ppp.interfaceNumber, 0);
  EXPECT_EQ(ppp.tunnelNumber, 1);

  const std::string file = commands.Run("fm cat initppp");
  EXPECT_EQ(file,
            "2 pvc atm 8 35 ip\r\n2 llc 1\r\n2 localip 10.0.0.2\r\n2 enableprimarydns relay\r\n"
            "2 gateway local\r\n2 enable\r\n2 echo every 10\r\n2 interface 0\r\n2 tunnel 1\r\n"
            "2 welogin user@isp s3cret\r\n");
  EXPECT_EQ(commands.Run("ppp config"), file);

  // VC MUX has no "llc" line; PPPoE has its own key line.
  commands.Run("ppp 2 llc 0");
  commands.Run("ppp 2 pppoe 0 38 ");
  const std::string pppoe = commands.Run("fm cat initppp");
  EXPECT_EQ(pppoe.find("llc"), std::string::npos);
  EXPECT_EQ(pppoe.find("pvc atm"), std::string::npos);
  EXPECT_EQ(WordOf(pppoe, "pppoe", 4), "0");
  EXPECT_EQ(WordOf(pppoe, "pppoe", 5), "38");
}

// A user name or password holding another key cannot stand in front of
// the line that key is for.
TEST(PppCommandTest, KeysInTheLoginDoNotShadowTheKeyLines) {
  Commands commands;
  commands.Run("ppp 1 pvc 0 35 ip");
  commands.Run("ppp 1 llc 1");
  commands.Run("ppp 1 welogin pvc_atm_llc0 pppoe.localip");
  const std::string file = commands.Run("fm cat initppp") + "> ";
  EXPECT_EQ(WordOf(file, "llc", 3), "1");
  EXPECT_EQ(WordOf(file, "pvc atm", 5), "35");
  EXPECT_EQ(WordOf(file, "welogin", 4), "pppoe.localip");
}

TEST(PppCommandTest, ResetForgetsEveryChannel) {
  for (const char* reset : {"config reset ppp", "config reset ppp ", "config  reset ppp"}) {
    Commands commands(DemoRouterState());
    EXPECT_EQ(commands.Run(reset), "");
    EXPECT_TRUE(commands.state.ppp.empty()) << reset;
    EXPECT_EQ(commands.Run("fm cat initppp"), "");
  }
}

TEST(PppCommandTest, MalformedLinesAreRefusedAndChangeNothing) {
  const char* lines[] = {
      "ppp",
      "ppp 1",
      "ppp x enable",
      "ppp 0 enable",
      "ppp 17 enable",
      "ppp 1 pvc 8 ip",
      "ppp 1 pvc 8 35 ipx",
      "ppp 1 pvc 256 35 ip",
      "ppp 1 pppoe 8 35 ip",
      "ppp 1 pppoe 8 70000",
      "ppp 1 welogin user",
      "ppp 1 welogin a b c",
      "ppp 1 interface",
      "ppp 1 tunnel x",
      "ppp 1 enableprimarydns",
      "ppp 1 gateway remote",
      "ppp 1 enable now",
      "ppp 1 llc 2",
      "ppp 1 echo 10",
      "ppp 1 echo every ten",
      "ppp 1 fly",
      "ppp interface 1 localip",
      "ppp interface 1 remoteip 10.0.0.2",
      "ppp interface x localip 10.0.0.2",
      "ppp config 1",
      "fm cat",
      "fm cat initppp initppp",
      "config reset ppp 1",
      "pptp bind",
      "pptp bind 10.0.0",
      "pptp 1 create",
      "pptp 1 create connect",
      "pptp x delete",
      "pptp 1",
      "pptp list all",
  };
  for (const char* line : lines) {
    Commands commands;
    const std::string output = commands.Run(line);
    EXPECT_TRUE(output.starts_with("ERROR: ") && output.ends_with("\r\n"))
        << line << ": " << output;
    EXPECT_EQ(commands.state, DefaultRouterState()) << line;
  }
  EXPECT_EQ(Commands().Run("fm cat ppp.conf"), "ERROR: no file ppp.conf\r\n");
}

TEST(PptpCommandTest, TunnelListsUnderItsKeyOnlyWhileItExists) {
  Commands commands;
  EXPECT_EQ(commands.Run("pptp list"), "PPTP bound to none\r\n");
  EXPECT_EQ(commands.Run("pptp 1 delete"), "");  // nothing to delete is no error
  EXPECT_EQ(commands.Run("pptp bind 192.168.1.1"), "");
  EXPECT_EQ(commands.Run("pptp 1 create listen "), "");
  EXPECT_EQ(commands.Run("pptp list"), "PPTP bound to 192.168.1.1\r\nTunnel 1 listen\r\n");
  EXPECT_EQ(commands.Run("pptp 1 create listen"), "ERROR: tunnel 1 already exists\r\n");
  EXPECT_EQ(commands.Run("pptp 1 delete "), "");
  EXPECT_EQ(commands.Run("pptp bind none"), "");
  EXPECT_EQ(commands.Run("pptp list"), "PPTP bound to none\r\n");
  EXPECT_EQ(commands.state, DefaultRouterState());
}

TEST(PppSaveTest, SavedLinesReplayToTheSameConfiguration) {
  CommandRegistry ppp;
  AddPppFamily(ppp);
  PppChannel bare;
  bare.number = 3;
  PppChannel tunnel;
  tunnel.service = "pvc";
  tunnel.vpi = 8;
  tunnel.vci = 35;
  tunnel.llc = true;
  tunnel.enabled = true;
  tunnel.interfaceNumber = 0;
  tunnel.tunnelNumber = 1;
  PppChannel local = tunnel;
  local.number = 2;
  local.localIp = "10.0.0.2";
  local.user = "a";
  local.password = "b";
  local.interfaceNumber.reset();
  local.tunnelNumber.reset();
  const struct {
    const char* name;
    std::vector<PppChannel> channels;
    PptpSettings pptp;
    std::vector<std::string> lines;
  } cases[] = {
      {"factory", {}, {}, {}},
      {"demo",
       DemoRouterState().ppp,
       {},
       {"config reset ppp", "ppp 1 llc 0", "ppp 1 pppoe 8 35", "ppp 1 welogin demo@isp demo",
        "ppp 1 enableprimarydns relay", "ppp 1 gateway local", "ppp 1 enable",
        "ppp 1 echo every 10"}},
      {"tunnel",
       {tunnel},
       {"192.168.1.1", {{1, "listen"}}},
       {"config reset ppp", "ppp 1 llc 1", "ppp 1 pvc 8 35 ip", "ppp 1 enable", "ppp 1 interface 0",
        "ppp 1 tunnel 1", "pptp bind 192.168.1.1", "pptp 1 create listen"}},
      {"two channels, one bare",
       {local, bare},
       {"192.168.1.1", {}},
       {"config reset ppp", "ppp 2 llc 1", "ppp 2 pvc 8 35 ip", "ppp interface 2 localip 10.0.0.2",
        "ppp 2 welogin a b", "ppp 2 enable", "ppp 3 llc 0", "pptp bind 192.168.1.1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RouterState state = DefaultRouterState();
    state.ppp = c.channels;
    state.pptp = c.pptp;
    const std::vector<std::string> lines = ppp.SaveLines(state);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(testing::Replay(lines), state);
  }
}

}  // namespace
}  // namespace quorvik::sim
