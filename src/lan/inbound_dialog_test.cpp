// InboundDialog against a scripted router on the virtual clock: the list read
// and its failures, Add with its checks in order and the exact line,
// Remove and Remove All, and the list read again from the router after
// every change that was sent.
#include "lan/inbound_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/testing/page_rig.h"
#include "platform/testing/listing_file.h"

namespace quorvik {
namespace {

constexpr char kRemoveAllAsked[] =
    "ask Warning: Every inbound NAT rule listed will be removed from the router. Remove them "
    "all? -> yes";

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Rows = std::vector<std::vector<std::string>>;

constexpr std::uint64_t kLoginPausesMs = 600;  // the three 200 ms steps of a login
constexpr char kList[] = "nat inbound list\r\n";

std::string Fixture(const std::string& name) {
  return testing::ListingFile("nat_inbound_list", name);
}

// The router's side of the inbound rules: a list it prints, and the add,
// delete and flush lines changing it, as the console expects of a router.
struct RouterRules {
  std::vector<std::string> rules = {"ppp_device 80/tcp 192.168.1.2",
                                    "ppp_device 21/udp 192.168.1.3",
                                    "ppp_device 443/tcp 192.168.1.4"};
  std::vector<std::string> interfaces = {"ppp_device"};
  std::string doesNotExist = "ERROR: interface %s does not exist";
  std::optional<std::string> fixedList;  // printed instead of the rules

  std::string Listing() const {
    if (fixedList) return *fixedList;
    std::string text = "NAT Inbound List";
    for (std::size_t i = 0; i < rules.size(); ++i) {
      text += "\r\n  " + std::to_string(i + 1) + "  " + rules[i];
    }
    return text;
  }

  std::optional<std::string> Answer(const std::string& line) {
    std::istringstream words(line);
    std::string nat, inbound, verb, a, b, c;
    words >> nat >> inbound >> verb >> a >> b >> c;
    if (line == kList) return Listing();
    if (verb == "add") {
      if (std::find(interfaces.begin(), interfaces.end(), a) == interfaces.end()) {
        std::string text = doesNotExist;
        text.replace(text.find("%s"), 2, a);
        return text;
      }
      rules.push_back(a + " " + b + " " + c);
      return "";
    }
    if (verb == "delete") {
      const std::size_t n = std::stoul(a);
      if (n >= 1 && n <= rules.size()) rules.erase(rules.begin() + static_cast<long>(n - 1));
      return "";
    }
    if (verb == "flush") {
      rules.clear();
      return "";
    }
    return "ERROR: unknown command";
  }
};

const Rows kThreeRows = {{"ppp_device", "80/TCP", " 192.168.1.2"},
                         {"ppp_device", "21/UDP", " 192.168.1.3"},
                         {"ppp_device", "443/TCP", " 192.168.1.4"}};

class InboundTest : public testing::FakeRouterPageTest {
 protected:
  InboundTest() : FakeRouterPageTest("secret") {
    network.responder = [this](const std::string& line) -> std::optional<std::string> {
      sleptAtLine.push_back(clock.SleptMs());
      std::optional<std::string> answer = router.Answer(line);
      if (silentTo && line.rfind(*silentTo, 0) == 0) return std::nullopt;
      return answer;
    };
  }

  // The dialog opened as the Line Configuration page opens it.
  InboundDialog& Open(int encapsulationIndex = 4) {
    dialog = std::make_unique<InboundDialog>(context, encapsulationIndex);
    dialog->Opened();
    return *dialog;
  }
  Form& form() { return dialog->form(); }
  const Rows& Shown() { return form()["rules"].rows; }
  void TypeRule(const std::string& port, std::array<std::string, 4> host, bool udp = false) {
    form()["port"].text = port;
    form()["hostIp"].boxes = std::move(host);
    dialog->Click(udp ? "udp" : "tcp");
  }
  // Forgets what opening sent and showed, to look at one action.
  void ClearLogs() {
    network.ClearLog();
    desktop.log.clear();
    sleptAtLine.clear();
  }
  // The next connection logs in, then sends nothing whole.
  void NextConnectionFailsSends() {
    FakeLink& link = network.ScriptNext();
    link.ArriveAfterConnect(0, "password: \r\n> ");
    link.onSend = [](FakeLink& l, std::string_view) { l.sendReturns = 0; };
  }

  RouterRules router;
  // The router does what lines starting so say, but says nothing to them.
  std::optional<std::string> silentTo;
  std::vector<std::uint64_t> sleptAtLine;
  std::unique_ptr<InboundDialog> dialog;
};

TEST_F(InboundTest, OpeningLogsInAfreshAndShowsTheRoutersList) {
  Open();
  EXPECT_EQ(network.ConnectionsMade(), 1);
  EXPECT_THAT(network.SentLines(), ElementsAre("secret\r\n", kList));
  EXPECT_EQ(Shown(), kThreeRows);
  EXPECT_THAT(desktop.log, IsEmpty());
  // The login's steps, then the 100 ms pause before the list is read.
  EXPECT_EQ(clock.SleptMs(), kLoginPausesMs + 100);
  EXPECT_TRUE(form()["tcp"].checked);
  EXPECT_FALSE(form()["udp"].checked);
  EXPECT_FALSE(unsaved);
}

TEST_F(InboundTest, OpeningShowsAFixtureListAsItParses) {
  router.fixedList = Fixture("edge_wan1_port");
  Open();
  EXPECT_EQ(Shown(),
            (Rows{{"wan1", "21/TCP", "   192.168.1.5"}, {"wan1", "80/TCP", "   192.168.1.6"}}));
  router.fixedList = Fixture("edge_unknown_interface");
  Open();
  EXPECT_EQ(Shown(), (Rows{{"ppp_device", "80/TCP", "   192.168.1.2"},
                           {"eth0", "443/TCP", "  192.168.1.3"},
                           {"ppp_device", "8080/TCP", " 192.168.1.4"}}));
}

// A rule on an interface the console does not know, listed first, is shown
// as listed, the rules after it too, and each row removes its own rule.
TEST_F(InboundTest, ARuleOnAnUnknownInterfaceHidesNoRule) {
  router.rules.insert(router.rules.begin(), "eth1 22/tcp 192.168.1.9");
  Open();
  EXPECT_EQ(
      Shown(),
      (Rows{{"eth1", "22/TCP", " 192.168.1.9"}, kThreeRows[0], kThreeRows[1], kThreeRows[2]}));
  ClearLogs();
  form()["rules"].selected = {2};
  dialog->Click("remove");
  EXPECT_THAT(network.SentLines(),
              ElementsAre("secret\r\n", "nat inbound delete 3\r\n", "secret\r\n", kList));
  EXPECT_EQ(Shown(), (Rows{{"eth1", "22/TCP", " 192.168.1.9"}, kThreeRows[0], kThreeRows[2]}));
}

TEST_F(InboundTest, TheListEndsAtItsOwnPromptWithoutTheMainOne) {
  // Text before the echo is dropped; "(NatInboundList):" ends the list in
  // any letter case, with no ">" ever coming.
  FakeLink& link = network.ScriptNext();
  link.ArriveAfterConnect(0, "password: \r\n> ");
  link.onSend = [](FakeLink& l, std::string_view bytes) {
    if (bytes != kList) return;
    l.ArriveIn(0, "9 wan1 99/tcp 10.9.9.9\r\nNAT INBOUND list\r\n 1 ppp_device 80/tcp ");
    l.ArriveIn(300, "192.168.1.2\r\n(NatInboundList):");
  };
  const std::uint32_t start = clock.NowMs();
  Open();
  EXPECT_EQ(Shown(), (Rows{{"ppp_device", "80/TCP", " 192.168.1.2"}}));
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_LT(clock.NowMs() - start, kLoginPausesMs + 100 + 1000);
}

TEST_F(InboundTest, ASilentRouterEndsTheListReadAtItsLimit) {
  silentTo = "nat inbound list";
  const std::uint32_t start = clock.NowMs();
  Open();
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Timeout in NAT Inbound List"));
  EXPECT_THAT(Shown(), IsEmpty());
  // Login, the pause, then just over the 5000 ms limit: no receive waits longer.
  EXPECT_LE(clock.NowMs() - start, kLoginPausesMs + 100 + 5002);
}

TEST_F(InboundTest, AListThatNeverEndsTimesOutToo) {
  // The list keeps coming without a prompt: the limit still holds.
  FakeLink& link = network.ScriptNext();
  link.ArriveAfterConnect(0, "password: \r\n> ");
  link.onSend = [](FakeLink& l, std::string_view bytes) {
    if (bytes != kList) return;
    for (std::uint32_t at = 0; at < 8000; at += 400) {
      l.ArriveIn(at, "  1  ppp_device  80/tcp  10.0.0.1\r\n");
    }
  };
  Open();
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Timeout in NAT Inbound List"));
  EXPECT_THAT(Shown(), IsEmpty());
}

TEST_F(InboundTest, NoConnectionOrAFailedSendLeavesTheListEmpty) {
  network.failCreate = true;
  Open();
  // The failed login's box alone: the list is not tried without a connection.
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Unable to create a winsock connection\\n"));
  EXPECT_THAT(Shown(), IsEmpty());
  // Nothing of a list not read can be changed: only Read again and Exit.
  for (const char* id : {"add", "remove", "removeAll"}) EXPECT_FALSE(form()[id].enabled) << id;
  EXPECT_FALSE(form()["readAgain"].flags.hidden);
  EXPECT_TRUE(form()["exit"].enabled);

  network.failCreate = false;
  desktop.log.clear();
  dialog->Click("readAgain");
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_EQ(Shown(), kThreeRows);
  for (const char* id : {"add", "remove", "removeAll"}) EXPECT_TRUE(form()[id].enabled) << id;
  EXPECT_TRUE(form()["readAgain"].flags.hidden);

  NextConnectionFailsSends();
  Open();
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_THAT(Shown(), IsEmpty());
}

struct AddCheckCase {
  const char* name;
  std::string port;
  std::array<std::string, 4> host;
  std::string message;
};

TEST_F(InboundTest, AddChecksTheFormInOrderAndSendsNothingOnAFailure) {
  const std::string ok = "192";
  const AddCheckCase cases[] = {
      {"no port", "", {"", "", "", ""}, "Port value is needed."},
      {"a letter in the port", "8a", {ok, "168", "1", "9"}, "Error in Port value."},
      {"a space in the port", "8 0", {ok, "168", "1", "9"}, "Error in Port value."},
      {"a line end in the port", "80\r\n", {ok, "168", "1", "9"}, "Error in Port value."},
      {"a port before the address", "x", {"999", "", "", ""}, "Error in Port value."},
      {"an empty box",
       "80",
       {ok, "168", "", "9"},
       "Please setIP address in the format xxx xxx xxx xxx."},
      {"an empty box before a bad one",
       "80",
       {"999", "168", "1", ""},
       "Please setIP address in the format xxx xxx xxx xxx."},
      {"box 1 over 255", "80", {"256", "168", "1", "9"}, "Error in IP address1."},
      {"box 2 negative", "80", {ok, "-1", "1", "9"}, "Error in IP address2."},
      {"box 3 too long", "80", {ok, "168", "1000", "9"}, "Error in IP address3."},
      {"box 4 over 255", "80", {ok, "168", "1", "300"}, "Error in IP address4."},
      {"a port too long for the line",
       "123456789012",
       {ok, "168", "1", "9"},
       "Error in Port value: at most 11 digits."},
      {"a bad box before a long port",
       "123456789012",
       {ok, "168", "1", "300"},
       "Error in IP address4."},
      {"a space inside a box", "80", {ok, "1 6", "1", "9"}, "Error in IP address2."},
      {"a control character in a box",
       "80",
       {ok, "168", "1", std::string("9\x01")},
       "Error in IP address4."},
      {"a byte outside ASCII in a box", "80", {"1\xc3", "168", "1", "9"}, "Error in IP address1."},
  };
  Open();
  for (const AddCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLogs();
    TypeRule(c.port, c.host);
    dialog->Click("add");
    EXPECT_THAT(desktop.log, ElementsAre("box Error: " + c.message));
    EXPECT_THAT(network.Sent(), IsEmpty());
    EXPECT_EQ(network.ConnectionsMade(), 1);  // not even a login
    EXPECT_EQ(Shown(), kThreeRows);
    EXPECT_FALSE(unsaved);
  }
}

TEST_F(InboundTest, AddWithoutAWanInterfaceIsRefused) {
  for (const int index : {5, -1}) {
    SCOPED_TRACE(index);
    Open(index);
    ClearLogs();
    TypeRule("80", {"192", "168", "1", "9"});
    dialog->Click("add");
    EXPECT_THAT(
        desktop.log,
        ElementsAre("box Error: Error in interface: no WAN interface for this encapsulation."));
    EXPECT_THAT(network.Sent(), IsEmpty());
  }
  // Removing still works: the rules are the router's, whatever the page shows.
  form()["rules"].selected = {0};
  dialog->Click("remove");
  EXPECT_THAT(network.SentLines(),
              ElementsAre("secret\r\n", "nat inbound delete 1\r\n", "secret\r\n", kList));
}

struct AddLineCase {
  int encapsulation;
  std::string port;
  std::array<std::string, 4> host;
  bool udp;
  std::string line;
  std::vector<std::string> newRow;
};

TEST_F(InboundTest, AddSendsTheExactLineThenShowsTheRoutersListAgain) {
  router.interfaces = {"wandevice", "wan1", "wanIPOA1", "ppp_device"};
  const AddLineCase cases[] = {
      {0,
       "80",
       {"192", "168", "1", "9"},
       false,
       "nat inbound add wandevice 80/tcp 192.168.1.9\r\n",
       {"wandevice", "80/TCP", " 192.168.1.9"}},
      {1,
       "21",
       {"10", "0", "0", "2"},
       false,
       "nat inbound add wan1 21/tcp 10.0.0.2\r\n",
       {"wan1", "21/TCP", " 10.0.0.2"}},
      {2,
       "53",
       {"10", "0", "0", "3"},
       true,
       "nat inbound add wanIPOA1 53/udp 10.0.0.3\r\n",
       {"wanIPOA1", "53/UDP", " 10.0.0.3"}},
      {3,
       "0080",
       {"10", "0", "0", "4"},
       false,
       "nat inbound add ppp_device 0080/tcp 10.0.0.4\r\n",
       {"ppp_device", "0080/TCP", " 10.0.0.4"}},
      {4,
       "99999",
       {"10", "0", "0", "5"},
       true,
       "nat inbound add ppp_device 99999/udp 10.0.0.5\r\n",
       {"ppp_device", "99999/UDP", " 10.0.0.5"}},
      // The longest port the line holds; white space around a box is trimmed.
      {4,
       "12345678901",
       {" 10", "0\t", "0", "6"},
       false,
       "nat inbound add ppp_device 12345678901/tcp 10.0.0.6\r\n",
       {"ppp_device", "12345678901/TCP", " 10.0.0.6"}},
  };
  for (const AddLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    router = RouterRules{};
    router.interfaces = {"wandevice", "wan1", "wanIPOA1", "ppp_device"};
    unsaved = UnsavedChanges{};
    Open(c.encapsulation);
    ClearLogs();
    const std::uint64_t slept = clock.SleptMs();
    TypeRule(c.port, c.host, c.udp);
    dialog->Click("add");

    EXPECT_THAT(network.SentLines(), ElementsAre("secret\r\n", c.line, "secret\r\n", kList));
    EXPECT_THAT(desktop.log, IsEmpty());
    Rows expected = kThreeRows;
    expected.push_back(c.newRow);
    EXPECT_EQ(Shown(), expected);
    EXPECT_TRUE(unsaved);
    // A login, the line, 500 ms before its reply; a login, the list, 100 ms.
    ASSERT_EQ(sleptAtLine.size(), 2u);
    EXPECT_EQ(sleptAtLine[0] - slept, kLoginPausesMs);
    EXPECT_EQ(sleptAtLine[1] - sleptAtLine[0], 500 + kLoginPausesMs);
    EXPECT_EQ(clock.SleptMs() - sleptAtLine[1], 100u);
  }
}

TEST_F(InboundTest, ARefusedRuleIsReportedAndNotShown) {
  for (const char* answer : {"ERROR: interface %s does not exist", "Interface %s DOES NOT EXIST",
                             "%s: Does Not Exist"}) {
    SCOPED_TRACE(answer);
    router.doesNotExist = answer;
    unsaved = UnsavedChanges{};
    Open(1);  // wan1, which this router does not have
    ClearLogs();
    TypeRule("21", {"10", "0", "0", "2"});
    dialog->Click("add");
    EXPECT_THAT(desktop.log, ElementsAre("box Error: Error in Winsock. Interface does not exist"));
    EXPECT_THAT(
        network.SentLines(),
        ElementsAre("secret\r\n", "nat inbound add wan1 21/tcp 10.0.0.2\r\n", "secret\r\n", kList));
    // The list is the router's: the refused rule is not in it.
    EXPECT_EQ(Shown(), kThreeRows);
    // The answer refuses the line: the router took nothing, so there is
    // nothing for the save on close to keep.
    EXPECT_FALSE(unsaved);
  }
}

TEST_F(InboundTest, ASilentRouterAfterAChangeIsNotWaitedForBeyondTheLimit) {
  Open();
  ClearLogs();
  silentTo = "nat inbound add";
  const std::uint32_t start = clock.NowMs();
  TypeRule("8080", {"192", "168", "1", "7"});
  dialog->Click("add");
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_THAT(network.SentLines(),
              ElementsAre("secret\r\n", "nat inbound add ppp_device 8080/tcp 192.168.1.7\r\n",
                          "secret\r\n", kList));
  EXPECT_EQ(Shown().size(), 4u);  // the router did add it
  EXPECT_TRUE(unsaved);
  EXPECT_LE(clock.NowMs() - start, 2 * kLoginPausesMs + 500 + 5000 + 100 + 5);
}

TEST_F(InboundTest, AFailedSendChangesNothing) {
  struct Case {
    const char* button;
    std::string message;
  };
  const Case cases[] = {
      {"add", "Error in sending Winsock command"},
      {"remove", "Error sending Winsock command"},
      {"removeAll", "Error sending Winsock command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open();
    ClearLogs();
    const int connections = network.ConnectionsMade();
    TypeRule("80", {"192", "168", "1", "9"});
    form()["rules"].selected = {1};
    NextConnectionFailsSends();
    const bool asks = std::string(c.button) == "removeAll";
    if (asks) desktop.answers.push_back(true);
    dialog->Click(c.button);
    if (asks) {
      EXPECT_THAT(desktop.log, ElementsAre(kRemoveAllAsked, "box Error: " + c.message));
    } else {
      EXPECT_THAT(desktop.log, ElementsAre("box Error: " + c.message));
    }
    // The fresh login only: the list is not read again, and still shows
    // every rule the router holds.
    EXPECT_EQ(network.ConnectionsMade(), connections + 1);
    EXPECT_EQ(Shown(), kThreeRows);
    EXPECT_EQ(router.rules.size(), 3u);
    EXPECT_FALSE(unsaved);
  }
}

TEST_F(InboundTest, RemoveDeletesTheFirstSelectedRuleByItsNumber) {
  struct Case {
    std::set<int> selected;
    std::string line;
    Rows left;
  };
  const Case cases[] = {
      {{1, 2}, "nat inbound delete 2\r\n", {kThreeRows[0], kThreeRows[2]}},
      {{0}, "nat inbound delete 1\r\n", {kThreeRows[1], kThreeRows[2]}},
      {{2}, "nat inbound delete 3\r\n", {kThreeRows[0], kThreeRows[1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    router = RouterRules{};
    unsaved = UnsavedChanges{};
    Open();
    ClearLogs();
    form()["rules"].selected = c.selected;
    dialog->Click("remove");
    EXPECT_THAT(network.SentLines(), ElementsAre("secret\r\n", c.line, "secret\r\n", kList));
    EXPECT_THAT(desktop.log, IsEmpty());
    EXPECT_EQ(Shown(), c.left);
    // The rows now stand for other rules: none stays selected.
    EXPECT_THAT(form()["rules"].selected, IsEmpty());
    EXPECT_TRUE(unsaved);
    ASSERT_EQ(sleptAtLine.size(), 2u);
    EXPECT_EQ(sleptAtLine[1] - sleptAtLine[0], 500 + kLoginPausesMs);
  }
}

TEST_F(InboundTest, RemoveAllFlushesThenShowsTheEmptyList) {
  Open();
  ClearLogs();
  // Asked first: No sends nothing, not even the login.
  dialog->Click("removeAll");
  EXPECT_THAT(network.SentLines(), IsEmpty());
  EXPECT_EQ(Shown(), kThreeRows);
  desktop.log.clear();
  desktop.answers.push_back(true);
  dialog->Click("removeAll");
  EXPECT_THAT(network.SentLines(),
              ElementsAre("secret\r\n", "nat inbound flush\r\n", "secret\r\n", kList));
  EXPECT_THAT(desktop.log, ElementsAre(kRemoveAllAsked));
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_TRUE(unsaved);
  ASSERT_EQ(sleptAtLine.size(), 2u);
  EXPECT_EQ(sleptAtLine[1] - sleptAtLine[0], 500 + kLoginPausesMs);
}

TEST_F(InboundTest, NothingToRemoveSendsNothingButStillLogsIn) {
  Open();
  ClearLogs();
  // No selection: only the fresh login.
  dialog->Click("remove");
  EXPECT_THAT(network.SentLines(), ElementsAre("secret\r\n"));
  // An empty list: the same for Remove All.
  router.rules.clear();
  Open();
  ClearLogs();
  dialog->Click("removeAll");
  EXPECT_THAT(network.SentLines(), ElementsAre("secret\r\n"));
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_FALSE(unsaved);
}

TEST_F(InboundTest, WithoutAConnectionTheButtonsSayItAndSendNothing) {
  for (const char* button : {"add", "remove", "removeAll"}) {
    SCOPED_TRACE(button);
    Open();
    TypeRule("80", {"192", "168", "1", "9"});
    form()["rules"].selected = {0};
    ClearLogs();
    network.failCreate = true;
    const bool asks = std::string(button) == "removeAll";
    if (asks) desktop.answers.push_back(true);
    dialog->Click(button);
    network.failCreate = false;
    std::vector<std::string> boxes = desktop.log;
    if (asks) {
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.front(), kRemoveAllAsked);
      boxes.erase(boxes.begin());
    }
    // The failed login's one box: nothing is tried without a connection.
    EXPECT_THAT(boxes, ElementsAre("box Error: Unable to create a winsock connection\\n"));
    EXPECT_THAT(network.Sent(), IsEmpty());
    EXPECT_EQ(Shown(), kThreeRows);
    EXPECT_FALSE(unsaved);
  }
}

TEST_F(InboundTest, ExitEscapeAndTheCloseBoxCloseItWhileEnterPressesAdd) {
  int runs = 0;
  desktop.OnModal("InboundDialog", [&](Dialog& d) {
    ++runs;
    if (runs == 1) d.Click("exit");
    if (runs == 2) d.EscapePressed();
    if (runs == 3) d.CloseBoxClicked();
    if (runs == 4) {
      d.EnterPressed();  // "Add" with an empty port
      EXPECT_FALSE(d.ended());
      d.Click("exit");
    }
  });
  for (int i = 0; i < 4; ++i) {
    InboundDialog inbound(context, 4);
    desktop.RunModal(inbound);
    EXPECT_TRUE(inbound.ended());
  }
  EXPECT_EQ(runs, 4);
  EXPECT_THAT(desktop.log,
              ElementsAre("dialog Inbound", "end Inbound", "dialog Inbound", "end Inbound",
                          "dialog Inbound", "end Inbound", "dialog Inbound",
                          "box Error: Port value is needed.", "end Inbound"));
  // Each opening read the list; nothing else went out.
  EXPECT_EQ(std::count(network.SentLines().begin(), network.SentLines().end(), kList), 4);
  EXPECT_EQ(network.SentLines().size(), 8u);
}

}  // namespace
}  // namespace quorvik
