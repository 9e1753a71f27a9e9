// The Inbound dialog's template, and the dialog driven through the text
// front end's generic commands (set, click, select, show) against a
// scripted router.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "channel/channel_reporter.h"
#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "dialogs/line_session_state.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "frontends/text/script_reader.h"
#include "frontends/text/text_desktop.h"
#include "lan/inbound_dialog.h"
#include "platform/settings_store.h"
#include "ui/records.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;

TEST(InboundFormTest, TheTemplateHoldsEveryControlWithItsLabel) {
  const Form form = Form::Load("InboundDialog");
  EXPECT_EQ(form.caption(), "Inbound");
  EXPECT_FALSE(form.noCloseBox());
  struct Expected {
    const char* id;
    ControlKind kind;
    const char* path;  // as the text front end names it
  };
  const Expected expected[] = {
      {"port", ControlKind::kEdit, "Port:"},
      {"hostIp", ControlKind::kAddress, "Host IP:"},
      {"tcp", ControlKind::kRadio, "Protocol/TCP"},
      {"udp", ControlKind::kRadio, "Protocol/UDP"},
      {"rules", ControlKind::kList, ""},
      {"add", ControlKind::kButton, "Add"},
      {"remove", ControlKind::kButton, "Remove"},
      {"removeAll", ControlKind::kButton, "Remove All"},
      {"exit", ControlKind::kButton, "Exit"},
  };
  ASSERT_EQ(form.controls().size(), std::size(expected) + 1);
  // Shown only once the dialog's read has failed.
  EXPECT_TRUE(form["readAgain"].flags.hidden);
  EXPECT_EQ(form.PathOf(form["readAgain"]), "Read again");
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const Control& c = form[e.id];
    EXPECT_EQ(c.kind, e.kind);
    EXPECT_EQ(form.PathOf(c), e.path);
    // Every control is always enabled; the boxes take any text.
    EXPECT_TRUE(c.enabled);
    EXPECT_FALSE(c.flags.hidden || c.flags.digits || c.flags.readOnly);
    EXPECT_EQ(c.maxLength, 0);
  }
  EXPECT_EQ(form["tcp"].radioGroup, form["udp"].radioGroup);
  EXPECT_THAT(form["rules"].columns, ElementsAre("Interface", "Port/Proto", "New IP Addr"));
  EXPECT_TRUE(form["rules"].flags.multiSelect);
  for (const Control& c : form.controls()) {
    EXPECT_EQ(c.flags.defaultButton, c.id == "add") << c.id;
  }
}

class InboundTextTest : public ::testing::Test {
 protected:
  InboundTextTest() {
    network.responder = [this](const std::string& line) -> std::optional<std::string> {
      if (line == "nat inbound list\r\n") {
        std::string text = "NAT Inbound List";
        for (std::size_t i = 0; i < rules.size(); ++i) {
          text += "\r\n " + std::to_string(i + 1) + " " + rules[i];
        }
        return text;
      }
      if (line.rfind("nat inbound add ", 0) == 0) {
        rules.push_back(line.substr(16, line.size() - 18));
      } else if (line == "nat inbound delete 1\r\n") {
        rules.erase(rules.begin());
      }
      return "";
    };
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword("secret");
  }

  // Runs the script in the Inbound dialog; what the text front end printed.
  std::string Run(const std::string& script) {
    std::istringstream in(script);
    ScriptReader reader(in);
    std::ostringstream out, err;
    TextDesktop desktop(reader, out, err, [](int status) { throw status; });
    Sheet sheet(desktop, "Quorvik");
    RouterSession router(channel);
    PageContext context{desktop, sheet, router, clock, settings, unsaved, session};
    InboundDialog dialog(context, 4);
    desktop.RunModal(dialog);
    EXPECT_EQ(err.str(), "");
    return out.str();
  }

  VirtualClock clock;
  FakeNetwork network{clock};
  std::vector<std::string> rules = {"ppp_device 80/tcp 192.168.1.2"};
  // The channel has nothing to report here.
  struct NoBoxes : ChannelReporter {
    void ShowMessage(const std::string& text, const std::string& caption) override {
      ADD_FAILURE() << caption << ": " << text;
    }
    void ShowPossibleErrors() override { ADD_FAILURE() << "Possible Errors"; }
  } reporter;
  CommandChannel channel{network, clock, reporter};
  MemorySettingsStore settings;
  UnsavedChanges unsaved;
  LineSessionState session;
};

TEST_F(InboundTextTest, TheTextFrontEndDrivesTheDialog) {
  const std::string out =
      Run("show\n"
          "set Port: 8080\n"
          "set \"Host IP:\" 192.168.1.7\n"
          "click UDP\n"
          "click Add\n"
          "select rules 0 1\n"
          "click Remove\n"
          "show\n"
          "set Port: \"\"\n"
          "click Add\n"
          "click Exit\n");
  EXPECT_EQ(out,
            "dialog Inbound\n"
            "form Inbound\n"
            "Port:\tedit\tenabled\t\n"
            "Host IP:#1\tedit\tenabled\t\n"
            "Host IP:#2\tedit\tenabled\t\n"
            "Host IP:#3\tedit\tenabled\t\n"
            "Host IP:#4\tedit\tenabled\t\n"
            "Protocol/TCP\tradio\tenabled\ton\n"
            "Protocol/UDP\tradio\tenabled\toff\n"
            "\tlist\tenabled\trows=1\n"
            "\trow 0\tppp_device | 80/TCP |  192.168.1.2\n"
            "Add\tbutton\tenabled\t\n"
            "Remove\tbutton\tenabled\t\n"
            "Remove All\tbutton\tenabled\t\n"
            "Exit\tbutton\tenabled\t\n"
            "form Inbound\n"
            "Port:\tedit\tenabled\t8080\n"
            "Host IP:#1\tedit\tenabled\t192\n"
            "Host IP:#2\tedit\tenabled\t168\n"
            "Host IP:#3\tedit\tenabled\t1\n"
            "Host IP:#4\tedit\tenabled\t7\n"
            "Protocol/TCP\tradio\tenabled\toff\n"
            "Protocol/UDP\tradio\tenabled\ton\n"
            "\tlist\tenabled\trows=1\n"
            "\trow 0\tppp_device | 8080/UDP |  192.168.1.7\n"
            "Add\tbutton\tenabled\t\n"
            "Remove\tbutton\tenabled\t\n"
            "Remove All\tbutton\tenabled\t\n"
            "Exit\tbutton\tenabled\t\n"
            "box Error: Port value is needed.\n"
            "end Inbound\n");
  EXPECT_THAT(rules, ElementsAre("ppp_device 8080/udp 192.168.1.7"));
  EXPECT_TRUE(unsaved);
}

}  // namespace
}  // namespace quorvik
