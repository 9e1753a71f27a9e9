// The Line Configuration page: its control rules, check-box rules and
// validation on the form, and its read and Apply against the in-process
// simulated router on the virtual clock.
#include "line/cline.h"

#include <gtest/gtest.h>

#include <map>

#include "app/app_test_support.h"
#include "channel/command_channel.h"
#include "dialogs/desktop_reporter.h"
#include "dialogs/unsaved_changes.h"
#include "lan/cinbound.h"
#include "platform/settings_store.h"
#include "ui/desktop.h"
#include "ui/recording_desktop.h"

namespace quorvik {
namespace {

using P = LineProtocol;

class TestSheet : public Sheet {
 public:
  using Sheet::Sheet;
};

constexpr std::array<const char*, 6> kProtocolIds = {
    "protoBridged", "protoRouted", "protoIpoa", "protoPppoa", "protoPppoe", "protoTransparent"};

// The page on a sheet, logged in to the simulated router (its password
// "admin", its LAN 127.0.0.1 as the console knows it).
struct LinePage {
  LinePage() {
    channel.SetRouterAddress("127.0.0.1");
    channel.SetRouterPassword("admin");
  }
  bool LogIn() { return channel.RouterLogin(); }
  // The page as the sheet first shows it.
  void Show() {
    page.OnInitDialog();
    page.OnSetActive();
  }
  Control& operator[](const char* id) { return page.form()[id]; }
  void Click(const char* id) { page.Click(id); }
  void Choose(P p) { page.Click(kProtocolIds[static_cast<int>(p)]); }
  void SetBoxes(const char* id, AddressBoxes boxes) { page.form()[id].boxes = std::move(boxes); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& entry : desktop.log) {
      if (entry.rfind("box ", 0) == 0) texts.push_back(entry);
    }
    return texts;
  }
  // Lines the router received since the last ClearReceived, the password
  // lines of the logins left out.
  std::vector<std::string> Received() const {
    std::vector<std::string> lines;
    for (const auto& l : rig.router.ReceivedLines()) {
      if (l != "admin\r\n") lines.push_back(l);
    }
    return lines;
  }

  testing::SimRig rig;
  RecordingDesktop desktop;
  DesktopReporter reporter{desktop};
  CommandChannel channel{rig.network, rig.clock, reporter};
  MemorySettingsStore settings;
  UnsavedChanges unsaved;
  LineSessionState session;
  TestSheet sheet{desktop, "Quorvik"};
  PageContext context{desktop, sheet, channel, rig.clock, settings, unsaved, session};
  CLINE page{context};
};

// --- Control rules ------------------------------------------------------------

TEST(LineRules, EachProtocolSetsWhichControlsAreUsable) {
  // E: enabled, D: disabled; in the order of `ids`.
  const std::vector<const char*> ids = {"multiPvc",  "lanIp",     "wanIp",      "framingLlc",
                                        "enableNat", "inbound",   "userName",   "password",
                                        "channel",   "obtainWan", "enablePptp", "dnsDiscovery"};
  struct Case {
    P protocol;
    std::string states;
  };
  const Case cases[] = {
      {P::kBridged, "EEEEEEDDDDDD"},           //
      {P::kRouted, "EEEEEEDDDDDD"},            //
      {P::kIPoA, "EEEDEEDDDDDD"},              //
      {P::kPPPoA, "EEEEEEEEDEEE"},             // PPTP unticked: Inbound whatever NAT holds
      {P::kPPPoE, "EEDDEEEEDDEE"},             //
      {P::kTransparentBridge, "EEDEDDDDDDDD"}  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kProtocolIds[static_cast<int>(c.protocol)]);
    LinePage t;
    t.session.DnsDiscoveryActive = 1;
    t["enableNat"].checked = true;
    // From another protocol, so the rule's no-change test lets it run.
    t.Choose(c.protocol == P::kRouted ? P::kBridged : P::kRouted);
    t["enableNat"].checked = true;
    t.Choose(c.protocol);
    std::string states;
    for (const char* id : ids) states += t[id].enabled ? 'E' : 'D';
    EXPECT_EQ(states, c.states);
  }
}

TEST(LineRules, ForcedValuesAndTheNoChangeTest) {
  LinePage t;
  t.session.DnsDiscoveryActive = 1;
  // PPPoA and PPPoE put "1" into an empty channel; PPPoE forces VC MUX.
  t.Choose(P::kPPPoA);
  EXPECT_EQ(t["channel"].text, "1");
  t["framingLlc"].checked = true;
  t.Choose(P::kPPPoE);
  EXPECT_TRUE(t["framingVcmux"].checked);
  EXPECT_FALSE(t["framingLlc"].checked);

  // Clicking the selected button again changes nothing...
  t["framingLlc"].enabled = true;
  t.Choose(P::kPPPoE);
  EXPECT_TRUE(t["framingLlc"].enabled);
  // ...except for IPoA, whose tail still runs.
  t.Choose(P::kIPoA);
  t["framingLlc"].enabled = true;
  t["dnsDiscovery"].checked = true;
  t.Choose(P::kIPoA);
  EXPECT_FALSE(t["framingLlc"].enabled);
  EXPECT_FALSE(t["dnsDiscovery"].checked);

  // Transparent Bridge turns NAT off.
  t["enableNat"].checked = true;
  t.Choose(P::kTransparentBridge);
  EXPECT_FALSE(t["enableNat"].checked);
}

TEST(LineRules, CheckBoxRules) {
  LinePage t;
  t.session.DnsDiscoveryActive = 1;
  t.Choose(P::kPPPoA);
  t["userName"].text = "user";
  t["password"].text = "pw";
  t.SetBoxes("wanIp", {"10", "0", "0", "2"});

  // DNS discovery and PPTP exclude each other.
  t.Click("dnsDiscovery");
  EXPECT_FALSE(t["enablePptp"].enabled);
  EXPECT_FALSE(t["enablePptp"].checked);
  t.Click("dnsDiscovery");
  EXPECT_TRUE(t["enablePptp"].enabled);
  t.Click("enablePptp");
  EXPECT_FALSE(t["dnsDiscovery"].enabled);
  EXPECT_EQ(t["userName"].text, "");
  EXPECT_EQ(t["password"].text, "");
  EXPECT_FALSE(t["inbound"].enabled);
  EXPECT_FALSE(t["wanIp"].enabled);
  EXPECT_EQ(t.session.pptpTunnelActive, 1);
  t.Click("enablePptp");
  EXPECT_TRUE(t["userName"].enabled);
  EXPECT_TRUE(t["wanIp"].enabled);
  EXPECT_EQ(t.session.pptpTunnelActive, 0);

  // Obtain empties the WAN boxes; unticking does not bring them back.
  t.SetBoxes("gateway", {"10", "0", "0", "1"});
  t.Click("obtainWan");
  EXPECT_FALSE(t["gateway"].enabled);
  EXPECT_EQ(t["gateway"].boxes, (AddressBoxes{}));
  t.Click("obtainWan");
  EXPECT_TRUE(t["gateway"].enabled);
  EXPECT_EQ(t["gateway"].boxes, (AddressBoxes{}));

  // Inbound follows NAT.
  t.Click("enableNat");
  EXPECT_EQ(t["inbound"].enabled, t["enableNat"].checked);
}

TEST(LineRules, InboundOpensTheRulesOfTheChosenEncapsulation) {
  LinePage t;
  ASSERT_TRUE(t.LogIn());
  t.Choose(P::kPPPoE);
  t["enableNat"].checked = true;
  int index = -1;
  t.desktop.OnModal("CINBOUND",
                    [&](Dialog& d) { index = static_cast<CINBOUND&>(d).encapsulationIndex(); });
  t.Click("inbound");
  EXPECT_EQ(index, 4);
}

// --- Validation -------------------------------------------------------------------

// A form that passes for Routed; each case spoils one thing.
void FillRouted(LinePage& t) {
  t.Choose(P::kRouted);
  t.SetBoxes("lanIp", {"127", "0", "0", "1"});
  t.SetBoxes("lanMask", {"255", "255", "255", "0"});
  t["vpi"].text = "0";
  t["vci"].text = "35";
  t.SetBoxes("wanIp", {"10", "0", "0", "2"});
  t.SetBoxes("gateway", {"10", "0", "0", "1"});
  t.SetBoxes("wanMask", {"255", "255", "255", "252"});
}

TEST(LineValidation, TheFirstFailureShowsItsOneMessage) {
  struct Case {
    const char* name;
    std::function<void(LinePage&)> spoil;
    std::string message;  // empty: passes
  };
  const auto box = [](const char* id, int i, std::string v) {
    return [=](LinePage& t) { t[id].boxes[i] = v; };
  };
  const Case cases[] = {
      {"passes", [](LinePage&) {}, ""},
      {"an empty LAN box wins over a bad one",
       [](LinePage& t) {
         t["lanIp"].boxes[0] = "256";
         t["lanIp"].boxes[3] = "";
       },
       "Please set Lan IP in the format xxx xxx xxx xxx."},
      {"LAN box 1", box("lanIp", 0, "256"), "Error in Lan IP1 address."},
      {"LAN box 3", box("lanIp", 2, "300"), "Error in Lan IP3 address"},
      {"LAN mask empty", box("lanMask", 1, ""),
       "Please set Lan Subnet in the format xxx xxx xxx xxx."},
      {"LAN mask 4", box("lanMask", 3, "300"), "Error in Lan Subnet4."},
      {"VPI empty", [](LinePage& t) { t["vpi"].text = ""; }, "Please set VPI."},
      {"VCI not digits", [](LinePage& t) { t["vci"].text = "3x"; }, "Error in VCI."},
      {"WAN IP empty", box("wanIp", 0, ""), "Please set Wan IP in the format xxx xxx xxx xxx."},
      {"WAN IP 4", box("wanIp", 3, "999"), "Error in Wan IP4 address."},
      {"gateway empty", box("gateway", 2, ""),
       "Please set Remote GateWay in the format xxx xxx xxx xxx."},
      {"gateway 2", box("gateway", 1, "1234"), "Error in Remote Gateway2 address."},
      {"WAN mask empty", box("wanMask", 0, ""),
       "Please set Wan Subnet in the format xxx xxx xxx xxx."},
      {"WAN mask 1", box("wanMask", 0, "-1"), "Error in Wan Subnet1."},
      {"PPPoE does not check the WAN boxes",
       [](LinePage& t) {
         t.Choose(P::kPPPoE);
         t["wanIp"].boxes[0] = "999";
         t["userName"].text = "u";
         t["password"].text = "p";
       },
       ""},
      {"PPP channel not digits",
       [](LinePage& t) {
         t.Choose(P::kPPPoE);
         t["channel"].text = "a";
       },
       "Error in Channel Number."},
      {"PPP user name empty", [](LinePage& t) { t.Choose(P::kPPPoE); }, "Please set User Name."},
      {"PPP password empty",
       [](LinePage& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u";
       },
       "Please set Password."},
      {"a space in the user name would split the line",
       [](LinePage& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u x";
         t["password"].text = "p";
       },
       "The User Name may hold only letters, digits and punctuation: a space or any other "
       "character would change the command line sent to the router."},
      {"a line end in the password would add a line",
       [](LinePage& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u";
         t["password"].text = "p\r\nrestart";
       },
       "The Password may hold only letters, digits and punctuation: a space or any other "
       "character would change the command line sent to the router."},
      {"Routed checks the WAN boxes even with a hidden Obtain tick",
       [](LinePage& t) {
         t["obtainWan"].checked = true;
         t["wanIp"].boxes[0] = "";
       },
       "Please set Wan IP in the format xxx xxx xxx xxx."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePage t;
    FillRouted(t);
    c.spoil(t);
    t.page.OnKillActive();  // reads the form into the fields, as Apply does first
    EXPECT_EQ(t.page.ValidateLineForm(), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(t.Boxes().empty());
    } else {
      EXPECT_EQ(t.Boxes(), std::vector<std::string>{"box Error: " + c.message});
    }
  }
}

TEST(LineValidation, MasksPassInHexInTheFieldsWhileTheFormKeepsWhatWasTyped) {
  LinePage t;
  FillRouted(t);
  t.page.OnKillActive();
  ASSERT_TRUE(t.page.ValidateLineForm());
  EXPECT_EQ(t.page.settings().lanMaskBoxes, (AddressBoxes{"ff", "ff", "ff", "0"}));
  EXPECT_EQ(t["lanMask"].boxes, (AddressBoxes{"255", "255", "255", "0"}));
}

// --- Read and Apply against the simulated router --------------------------------

TEST(LineApply, TheMultiplePvcQuestionComesFirstAndNoSendsNothing) {
  LinePage t;
  ASSERT_TRUE(t.LogIn());
  t.session.singlePvc = 0;
  t.rig.router.ClearReceived();
  t.desktop.answers.push_back(false);
  t.page.ApplyLineConfiguration();
  EXPECT_TRUE(t.Received().empty());
  EXPECT_EQ(t.session.singlePvc, 0);
  ASSERT_EQ(t.desktop.log.size(), 1u);
  EXPECT_EQ(t.desktop.log[0],
            "ask Warning: The configuration done before is for MultiplePVC if you Apply the "
            "configuration will change to single PVC -> no");

  // Yes is kept, even though this Apply then fails its validation.
  t.desktop.answers.push_back(true);
  t.page.ApplyLineConfiguration();
  EXPECT_EQ(t.session.singlePvc, 1);
  EXPECT_EQ(t.Boxes().back(), "box Error: Please set Lan IP in the format xxx xxx xxx xxx.");
  t.desktop.log.clear();
  t.page.ApplyLineConfiguration();
  EXPECT_EQ(t.desktop.log.front().rfind("ask", 0), std::string::npos);
}

TEST(LineApply, AFailedLoginStopsApplyWithNothingSent) {
  LinePage t;
  FillRouted(t);
  t.rig.network.failCreate = {1};
  t.page.ApplyLineConfiguration();
  EXPECT_TRUE(t.Received().empty());
  // Only the channel's own message: no claim of any kind.
  for (const auto& b : t.Boxes()) EXPECT_EQ(b.find("Complete"), std::string::npos);
  EXPECT_FALSE(t.unsaved);
}

}  // namespace
}  // namespace quorvik
