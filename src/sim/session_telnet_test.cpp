// The router with the telnet option, as a person's Telnet client sees it:
// the offers at connect, character mode (each key echoed as it comes,
// never the password), every line end a client sends, a client that keeps
// its own echo, and the answers to what a client asks for.
#include <gtest/gtest.h>

#include <string>

#include "sim/testing/sim_fixture.h"

namespace quorvik::sim {
namespace {

using namespace std::string_literals;
using testing::Client;

const std::string kWillEchoWillSga = "\xff\xfb\x01\xff\xfb\x03";
const std::string kDoEchoDoSga = "\xff\xfd\x01\xff\xfd\x03";

SimOptions Telnet() {
  SimOptions options;
  options.telnet = true;
  return options;
}

struct TelnetTest : testing::SimFixture {
  TelnetTest() : SimFixture(Telnet()) {}

  // Connected, the offers taken as a client does; the banner read.
  std::unique_ptr<Client> Connected(const std::string& answers = kDoEchoDoSga) {
    auto client = std::make_unique<Client>(network);
    EXPECT_TRUE(client->Connect());
    const std::string first = client->ReadUntil("password: ");
    EXPECT_TRUE(first.starts_with(kWillEchoWillSga + "\r\nQuorvik ADSL Router")) << first;
    client->connection().Send(answers);
    // An answer to its own offer gets nothing back.
    EXPECT_EQ(client->ReadUntil("never", 500), "");
    return client;
  }
  // Sends the bytes one send each, as keys are typed; what came back.
  static std::string Type(Client& client, const std::string& keys) {
    std::string back;
    for (const char key : keys) {
      client.connection().Send(std::string(1, key));
      back += client.ReadUntil("never", 100);
    }
    return back;
  }
};

TEST_F(TelnetTest, CharacterModeEchoesEachKeyButNeverThePassword) {
  const auto client = Connected();
  EXPECT_EQ(Type(*client, "admin"), "");
  EXPECT_EQ(Type(*client, "\r"s + '\0'), "\r\n> ");
  EXPECT_EQ(Type(*client, "bsp"), "bsp");
  // A key taken back is rubbed out on the screen and is no part of the line.
  EXPECT_EQ(Type(*client, "x\x7f"), "x\b \b");
  EXPECT_EQ(Type(*client, " mode"), " mode");
  client->connection().Send("\r"s + '\0');
  EXPECT_EQ(client->ReadUntil("> "), "\r\nADSL Modem Mode is: multi\r\n> ");
}

// Enter as clients send it: each ends the line once, and the reply is the
// one the line gets with "\r\n".
TEST_F(TelnetTest, CrNulCrLfAndABareCrEachEndALine) {
  const auto client = Connected();
  Type(*client, "admin\r\n");
  for (const std::string& enter : {"\r"s + '\0', "\r\n"s, "\r"s}) {
    SCOPED_TRACE(::testing::PrintToString(enter));
    client->connection().Send("bsp mode" + enter);
    EXPECT_EQ(client->ReadUntil("> "), "bsp mode\r\nADSL Modem Mode is: multi\r\n> ");
  }
  // After a bare CR the next key starts the next line.
  client->connection().Send("\rbsp mode\r\n");
  EXPECT_EQ(client->ReadUntil("multi\r\n> "), "\r\n> bsp mode\r\nADSL Modem Mode is: multi\r\n> ");
}

// A client that refuses the echo echoes for itself: the router then shows
// no line a second time.
TEST_F(TelnetTest, AClientThatKeepsItsEchoGetsNoEchoBack) {
  const auto client = Connected("\xff\xfe\x01\xff\xfd\x03");  // DONT ECHO, DO SGA
  client->connection().Send("admin\r\n");
  EXPECT_EQ(client->ReadUntil("> "), "\r\n> ");
  client->connection().Send("bsp mode\r\n");
  EXPECT_EQ(client->ReadUntil("> "), "ADSL Modem Mode is: multi\r\n> ");
}

// A client that takes the echo back part way through a line: what the
// router echoed of it stays on the screen, and the rest of the line and
// its answer come without an echo.
TEST_F(TelnetTest, TheEchoTakenBackAfterTypingEndsTheLineWithoutOne) {
  const auto client = Connected();
  Type(*client, "admin\r\n");
  EXPECT_EQ(Type(*client, "bsp"), "bsp");
  client->connection().Send("\xff\xfe\x01");  // DONT ECHO
  EXPECT_EQ(client->ReadUntil("never", 300), "\xff\xfc\x01");
  EXPECT_EQ(Type(*client, " mode"), "");
  client->connection().Send("\r\n");
  EXPECT_EQ(client->ReadUntil("> "), "ADSL Modem Mode is: multi\r\n> ");
  client->connection().Send("bsp mode\r\n");
  EXPECT_EQ(client->ReadUntil("> "), "ADSL Modem Mode is: multi\r\n> ");
}

// What a client asks for on its own: refused once, its own options too;
// what it has already is not said again.
TEST_F(TelnetTest, TheClientsRequestsAreAnsweredOnce) {
  const auto client = Connected();
  const struct {
    std::string asked;
    std::string answer;
  } cases[] = {
      {"\xff\xfb\x18", "\xff\xfe\x18"},  // WILL TERMINAL-TYPE: DONT
      {"\xff\xfd\x1f", "\xff\xfc\x1f"},  // DO NAWS: WONT
      {"\xff\xfd\x01", ""},              // DO ECHO, which it has
      {"\xff\xfc\x18", ""},              // WONT TERMINAL-TYPE, which is off
      {"\xff\xfe\x01", "\xff\xfc\x01"},  // DONT ECHO: WONT, and the client echoes
      {"\xff\xfd\x01", "\xff\xfb\x01"},  // DO ECHO again: WILL
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.asked));
    client->connection().Send(c.asked);
    EXPECT_EQ(client->ReadUntil("never", 300), c.answer);
  }
}

// The negotiate fault's offers put a client in character mode too: its
// Enter, CR NUL, logs in.
SimOptions Negotiating() {
  SimOptions options;
  options.faults.insert(Fault::kNegotiate);
  return options;
}

struct NegotiateTelnetTest : testing::SimFixture {
  NegotiateTelnetTest() : SimFixture(Negotiating()) {}
};

TEST_F(NegotiateTelnetTest, EnterAsCrNulLogsIn) {
  Client client(network);
  ASSERT_TRUE(client.Connect());
  client.ReadUntil("never", 500);
  client.connection().Send("\xff\xfc\x18\xff\xfd\x01\xff\xfd\x03\xff\xfc\x1f");
  EXPECT_TRUE(client.ReadUntil("password: ").ends_with("Enter password: "));
  client.connection().Send("admin\r"s + '\0');
  EXPECT_EQ(client.ReadUntil("> "), "\r\n> ");
}

}  // namespace
}  // namespace quorvik::sim
