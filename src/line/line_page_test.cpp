// The Line Configuration page: its control rules, check-box rules and
// validation on the form, and its read and Apply against the in-process
// simulated router on the virtual clock.
#include "line/line_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "channel/command_channel.h"
#include "dialogs/change_runner.h"
#include "dialogs/desktop_reporter.h"
#include "dialogs/testing/page_rig.h"
#include "dialogs/unsaved_changes.h"
#include "lan/inbound_dialog.h"
#include "monitor/monitor_page.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "sim/router_setups.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"
#include "sim/testing/sim_rig.h"
#include "ui/desktop.h"
#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using P = LineProtocol;

constexpr std::array<const char*, 6> kProtocolIds = {
    "protoBridged", "protoRouted", "protoIpoa", "protoPppoa", "protoPppoe", "protoTransparent"};

// The demo router's set-up with its LAN on loopback, as every test router's.
sim::RouterState LoopbackDemoState() {
  sim::RouterState state = sim::DemoRouterState();
  for (auto& d : state.devices) {
    if (d.name == "lan" || d.name == "bridge") d.address = "127.0.0.1";
  }
  for (auto& s : state.subnets) {
    if (s.name == "lan.home" || s.name == "bridge.home") s.address = "127.0.0.1";
  }
  return state;
}

// The simulated router on a virtual clock, and the network that reaches it.
struct Router {
  explicit Router(sim::RouterState state = LoopbackDemoState())
      : router(testing::RouterOptions(), clock, std::move(state)) {}
  VirtualClock clock;
  sim::SimRouter router;
  sim::SimNetwork simNetwork{router, clock};
  testing::FaultyNetwork network{simNetwork};
};

// The page on a sheet, logged in to the simulated router (its password
// "admin", its LAN 127.0.0.1).
// A router of the page's own, made before the rig that reaches it.
struct OwnRouter {
  Router own;
};

struct LinePageRig : OwnRouter, testing::PageRig {
  // The settings are a member of this page's own: the rig only keeps their
  // address until they are made.
  explicit LinePageRig(Router& shared)
      : PageRig(shared.network, shared.clock, "admin", &changes), rig(shared) {}
  LinePageRig() : LinePageRig(own) {}
  bool LogIn() { return channel.RouterLogin(); }
  // The page as the sheet first shows it.
  void Show() {
    page.Opened();
    page.Shown();
  }
  Control& operator[](const char* id) { return page.form()[id]; }
  void Click(const char* id) { page.Click(id); }
  void Choose(P p) { page.Click(kProtocolIds[static_cast<int>(p)]); }
  void SetBoxes(const char* id, AddressBoxes boxes) { page.form()[id].boxes = std::move(boxes); }
  // Lines the router received since the last ClearReceived, the password
  // lines of the logins left out.
  std::vector<std::string> Received() const {
    return testing::WithoutLogins(rig.router.ReceivedLines());
  }

  Router& rig;
  ChangeSettings changes;
  LinePage page{context};

  // The command lines of the previews shown so far, as their records.
  std::vector<std::string> Previewed() const {
    std::vector<std::string> lines;
    for (const auto& entry : desktop.log) {
      if (entry.rfind("command ", 0) == 0) lines.push_back(entry.substr(8));
    }
    return lines;
  }
};

// Received lines as a preview record shows them: escaped, the PPP password masked.
std::vector<std::string> AsPreviewed(const std::vector<std::string>& lines,
                                     const std::string& secret) {
  std::vector<std::string> shown;
  for (std::string line : lines) {
    for (std::size_t at = line.find(secret); !secret.empty() && at != std::string::npos;
         at = line.find(secret, at)) {
      line.replace(at, secret.size(), "********");
    }
    shown.push_back(EscapeBytes(line));
  }
  return shown;
}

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
    LinePageRig t;
    t.session.dnsDiscoveryActive = true;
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
  LinePageRig t;
  t.session.dnsDiscoveryActive = true;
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
  LinePageRig t;
  t.session.dnsDiscoveryActive = true;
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
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  t.Choose(P::kPPPoE);
  t["enableNat"].checked = true;
  int index = -1;
  t.desktop.OnModal("InboundDialog", [&](Dialog& d) {
    index = static_cast<InboundDialog&>(d).encapsulationIndex();
  });
  t.Click("inbound");
  EXPECT_EQ(index, 4);
}

// --- Validation -------------------------------------------------------------------

// A form that passes for Routed; each case spoils one thing.
void FillRouted(LinePageRig& t) {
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
    std::function<void(LinePageRig&)> spoil;
    std::string message;  // empty: passes
  };
  const auto box = [](const char* id, int i, std::string v) {
    return [=](LinePageRig& t) { t[id].boxes[i] = v; };
  };
  const Case cases[] = {
      {"passes", [](LinePageRig&) {}, ""},
      {"an empty LAN box wins over a bad one",
       [](LinePageRig& t) {
         t["lanIp"].boxes[0] = "256";
         t["lanIp"].boxes[3] = "";
       },
       "Please set Lan IP in the format xxx xxx xxx xxx."},
      {"LAN box 1", box("lanIp", 0, "256"), "Error in Lan IP1 address."},
      {"LAN box 3", box("lanIp", 2, "300"), "Error in Lan IP3 address"},
      {"LAN box 4 holding more than digits", box("lanIp", 3, "1;x"), "Error in Lan IP4 address"},
      {"LAN box 2 blank", box("lanIp", 1, "\t"), "Error in Lan IP2 address"},
      {"LAN mask empty", box("lanMask", 1, ""),
       "Please set Lan Subnet in the format xxx xxx xxx xxx."},
      {"LAN mask 4", box("lanMask", 3, "300"), "Error in Lan Subnet4."},
      {"VPI empty", [](LinePageRig& t) { t["vpi"].text = ""; }, "Please set VPI."},
      {"VCI not digits", [](LinePageRig& t) { t["vci"].text = "3x"; }, "Error in VCI."},
      {"VPI past 255", [](LinePageRig& t) { t["vpi"].text = "256"; },
       "Error in VPI: it can be 0 to 255."},
      {"VPI of four digits", [](LinePageRig& t) { t["vpi"].text = "0008"; },
       "Error in VPI: it can be 0 to 255."},
      {"VCI past 65535", [](LinePageRig& t) { t["vci"].text = "65536"; },
       "Error in VCI: it can be 0 to 65535."},
      {"a VCI of 100,000 digits", [](LinePageRig& t) { t["vci"].text = std::string(100000, '9'); },
       "Error in VCI: it can be 0 to 65535."},
      {"the largest VPI and VCI",
       [](LinePageRig& t) {
         t["vpi"].text = "255";
         t["vci"].text = "65535";
       },
       ""},
      {"a user name and password of 63 characters",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = std::string(63, 'u');
         t["password"].text = std::string(63, 'p');
       },
       ""},
      {"a user name of 64 characters",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = std::string(64, 'u');
         t["password"].text = "p";
       },
       "Error in User Name: it can have at most 63 characters."},
      {"a password of 100,000 characters",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u";
         t["password"].text = std::string(100000, 'p');
       },
       "Error in Password: it can have at most 63 characters."},
      {"WAN IP empty", box("wanIp", 0, ""), "Please set Wan IP in the format xxx xxx xxx xxx."},
      {"WAN IP 4", box("wanIp", 3, "999"), "Error in Wan IP4 address."},
      {"gateway empty", box("gateway", 2, ""),
       "Please set Remote GateWay in the format xxx xxx xxx xxx."},
      {"gateway 2", box("gateway", 1, "1234"), "Error in Remote Gateway2 address."},
      {"WAN mask empty", box("wanMask", 0, ""),
       "Please set Wan Subnet in the format xxx xxx xxx xxx."},
      {"WAN mask 1", box("wanMask", 0, "-1"), "Error in Wan Subnet1."},
      {"PPPoE does not check the WAN boxes",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["wanIp"].boxes[0] = "999";
         t["userName"].text = "u";
         t["password"].text = "p";
       },
       ""},
      {"PPP channel not digits",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["channel"].text = "a";
       },
       "Error in Channel Number."},
      {"PPP user name empty", [](LinePageRig& t) { t.Choose(P::kPPPoE); }, "Please set User Name."},
      {"PPP password empty",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u";
       },
       "Please set Password."},
      {"a space in the user name would split the line",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u x";
         t["password"].text = "p";
       },
       "The User Name may hold only letters, digits and punctuation other than \">\": a "
       "space or any other character would change the command line sent to the router, and a "
       "\">\" would end the router's listings early."},
      {"a \">\" in the user name would end the listings that show it",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u>x";
         t["password"].text = "p";
       },
       "The User Name may hold only letters, digits and punctuation other than \">\": a "
       "space or any other character would change the command line sent to the router, and a "
       "\">\" would end the router's listings early."},
      {"a line end in the password would add a line",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         t["userName"].text = "u";
         t["password"].text = "p\r\nrestart";
       },
       "The Password may hold only letters, digits and punctuation other than \">\": a "
       "space or any other character would change the command line sent to the router, and a "
       "\">\" would end the router's listings early."},
      {"Routed checks the WAN boxes even with a hidden Obtain tick",
       [](LinePageRig& t) {
         t["obtainWan"].checked = true;
         t["wanIp"].boxes[0] = "";
       },
       "Please set Wan IP in the format xxx xxx xxx xxx."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePageRig t;
    FillRouted(t);
    c.spoil(t);
    t.page.Leaving();  // reads the form into the fields, as Apply does first
    EXPECT_EQ(t.page.ValidateLineForm(), c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(t.Boxes().empty());
    } else {
      EXPECT_EQ(t.Boxes(), std::vector<std::string>{"box Error: " + c.message});
    }
  }
}

// The user sees the masks as typed, before and after Apply; the router gets
// them in colon-hex.
TEST(LineApply, MasksShowAsTypedAndGoToTheRouterInHex) {
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  t.Show();
  FillRouted(t);
  t.SetBoxes("lanMask", {" 255", "255", "255", "0 "});
  t.rig.router.ClearReceived();
  t.page.ApplyLineConfiguration();
  ASSERT_EQ(t.Boxes(), std::vector<std::string>{"box Complete: Configuration Successful"});
  const std::vector<std::string> received = t.Received();
  for (const char* line : {"batch add ip subnet add lan.home . 127.0.0.1 ff:ff:ff:0\r\n",
                           "batch add ip subnet add wan1.home . 10.0.0.2 ff:ff:ff:fc\r\n"}) {
    EXPECT_NE(std::find(received.begin(), received.end(), line), received.end()) << line;
  }
  EXPECT_EQ(t["lanMask"].boxes, (AddressBoxes{" 255", "255", "255", "0 "}));
  EXPECT_EQ(t["wanMask"].boxes, (AddressBoxes{"255", "255", "255", "252"}));
  EXPECT_EQ(t.page.settings().lanMaskBoxes, (AddressBoxes{"255", "255", "255", "0"}));
}

// --- Read and Apply against the simulated router --------------------------------

TEST(LineApply, TheMultiplePvcQuestionComesFirstAndNoSendsNothing) {
  LinePageRig t;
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
  LinePageRig t;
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

namespace quorvik {
namespace {

// What a person can set on the page: every enabled control's value, the
// protocol and, for PPP, the channel number (shown, never typed). Disabled
// controls are left out: their values go nowhere.
std::map<std::string, std::string> Settable(const Form& form) {
  std::map<std::string, std::string> values;
  const bool ppp = form["protoPppoa"].checked || form["protoPppoe"].checked;
  for (const Control& c : form.controls()) {
    const bool shownValue = c.id == "channel" && ppp;
    if (!c.enabled && !shownValue && c.kind != ControlKind::kRadio) continue;
    if (c.kind == ControlKind::kRadio && !c.enabled && c.radioGroup != "protocol") continue;
    switch (c.kind) {
      case ControlKind::kEdit:
        values[c.id] = c.text;
        break;
      case ControlKind::kAddress:
        values[c.id] = c.boxes[0] + "." + c.boxes[1] + "." + c.boxes[2] + "." + c.boxes[3];
        break;
      case ControlKind::kCheck:
      case ControlKind::kRadio:
        values[c.id] = c.checked ? "1" : "0";
        break;
      default:
        break;
    }
  }
  return values;
}

struct RoundTrip {
  const char* name;
  std::function<void(LinePageRig&)> fill;
};

void Wan(LinePageRig& t) {
  t.SetBoxes("wanIp", {"10", "0", "0", "2"});
  t.SetBoxes("wanMask", {"255", "255", "255", "0"});
  t.SetBoxes("gateway", {"10", "0", "0", "1"});
}

void Ppp(LinePageRig& t, const char* user = "someone@isp") {
  t["userName"].text = user;
  t["password"].text = "pw-9!";
}

void Pvc(LinePageRig& t, const char* vpi, const char* vci) {
  t["vpi"].text = vpi;
  t["vci"].text = vci;
}

// Apply, then a fresh page reads the router: it shows what was applied.
TEST(LineRoundTrip, EveryEncapsulationReadsBackAsApplied) {
  const RoundTrip cases[] = {
      {"bridged, fixed WAN, LLC, NAT",
       [](LinePageRig& t) {
         t.Choose(P::kBridged);
         Pvc(t, "0", "35");
         Wan(t);
         t.Click("framingLlc");
         if (!t["enableNat"].checked) t.Click("enableNat");
       }},
      {"bridged, WAN by DHCP, VC MUX, no NAT",
       [](LinePageRig& t) {
         t.Choose(P::kBridged);
         Pvc(t, "1", "40");
         t["obtainWan"].checked = true;  // disabled for Bridged: as the read left it
         t.page.OnObtainWan();
         t.Click("framingVcmux");
         if (t["enableNat"].checked) t.Click("enableNat");
       }},
      {"routed, VC MUX, NAT",
       [](LinePageRig& t) {
         t.Choose(P::kRouted);
         Pvc(t, "8", "36");
         Wan(t);
         t.Click("framingVcmux");
       }},
      {"routed, LLC",
       [](LinePageRig& t) {
         t.Choose(P::kRouted);
         Pvc(t, "8", "81");
         Wan(t);
         t.Click("framingLlc");
         if (t["enableNat"].checked) t.Click("enableNat");
       }},
      {"IPoA",
       [](LinePageRig& t) {
         t.Choose(P::kIPoA);
         Pvc(t, "8", "38");
         Wan(t);
       }},
      {"PPPoA, fixed WAN, LLC",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoA);
         Pvc(t, "0", "38");
         Wan(t);
         Ppp(t);
         t.Click("framingLlc");
       }},
      {"PPPoA, WAN obtained, DNS discovery",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoA);
         Pvc(t, "0", "38");
         t.Click("obtainWan");
         Ppp(t);
         if (!t["dnsDiscovery"].checked) t.Click("dnsDiscovery");
       }},
      {"PPPoA over PPTP",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoA);
         Pvc(t, "0", "38");
         if (t["dnsDiscovery"].checked) t.Click("dnsDiscovery");
         t.Click("enablePptp");
       }},
      {"PPPoE, another account, no DNS discovery",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         Pvc(t, "8", "48");
         Ppp(t, "other");
         if (t["dnsDiscovery"].checked) t.Click("dnsDiscovery");
       }},
      {"PPPoE over PPTP",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         Pvc(t, "8", "35");
         if (t["dnsDiscovery"].checked) t.Click("dnsDiscovery");
         t.Click("enablePptp");
       }},
      {"transparent bridge",
       [](LinePageRig& t) {
         t.Choose(P::kTransparentBridge);
         Pvc(t, "0", "33");
         t.Click("framingLlc");
       }},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    Router router;
    LinePageRig applied(router);
    ASSERT_TRUE(applied.LogIn());
    applied.Show();
    c.fill(applied);
    // Shown before it is sent: the preview lists exactly the lines that go out.
    applied.changes.preview = true;
    applied.desktop.previewAnswers = {true};
    applied.rig.router.ClearReceived();
    applied.page.ApplyLineConfiguration();
    EXPECT_EQ(applied.Previewed(), AsPreviewed(applied.Received(), "pw-9!"));
    ASSERT_EQ(applied.Boxes(), std::vector<std::string>{"box Complete: Configuration Successful"});
    EXPECT_TRUE(applied.unsaved);
    EXPECT_EQ(applied.settings.ReadValue("IPAddress"), "127.0.0.1");

    LinePageRig read(router);
    ASSERT_TRUE(read.LogIn());
    read.Show();
    EXPECT_EQ(Settable(read.page.form()), Settable(applied.page.form()));
    EXPECT_EQ(read.session.singlePvc, 1);
    EXPECT_TRUE(read.Boxes().empty());
  }
}

TEST(LineRead, TheDemoRoutersSetUp) {
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  t.Show();
  EXPECT_TRUE(t["protoPppoe"].checked);
  EXPECT_EQ(t["vpi"].text, "8");
  EXPECT_EQ(t["vci"].text, "35");
  EXPECT_EQ(t["userName"].text, "demo@isp");
  EXPECT_EQ(t["channel"].text, "1");
  EXPECT_TRUE(t["enableNat"].checked);
  EXPECT_TRUE(t["framingVcmux"].checked);
  EXPECT_EQ(t["lanIp"].boxes, (AddressBoxes{"127", "0", "0", "1"}));
  EXPECT_EQ(t["lanMask"].boxes, (AddressBoxes{"255", "255", "255", "0"}));
  EXPECT_EQ(t.session.held().protocol, P::kPPPoE);
  EXPECT_EQ(t.session.singlePvc, 1);
  EXPECT_TRUE(t.Boxes().empty());
  // The PPP password read is a secret for the transcript from now on.
  EXPECT_FALSE(t["password"].text.empty());
}

// While the first read runs the page shows every control disabled, so its
// empty boxes are not taken for the router's values; the read's result then
// decides, as the rules of the encapsulation found say.
TEST(LineRead, EveryControlIsDisabledWhileTheFirstReadRuns) {
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  int sends = 0, repaintsBefore = -1;
  std::vector<std::string> enabledDuringRead;
  t.rig.network.onSend = [&](std::string_view) {
    ++sends;
    if (repaintsBefore < 0) repaintsBefore = t.desktop.repaints;
    for (const Control& c : t.page.form().controls()) {
      if (c.enabled) enabledDuringRead.push_back(c.id);
    }
  };
  t.Show();
  t.rig.network.onSend = nullptr;
  EXPECT_GT(sends, 5);
  EXPECT_TRUE(enabledDuringRead.empty()) << enabledDuringRead.front();
  // Shown so before the first listing was asked for.
  EXPECT_EQ(repaintsBefore, 1);
  // PPPoE as read: its rule's states, and the template's for the rest.
  for (const char* id : {"protoBridged", "vpi", "userName", "password", "apply", "multiPvc"}) {
    EXPECT_TRUE(t[id].enabled) << id;
  }
  for (const char* id : {"wanIp", "framingLlc", "obtainWan", "channel"}) {
    EXPECT_FALSE(t[id].enabled) << id;
  }
}

// A LAN address the router lists that is not four octets is shown empty,
// and Apply asks for it with nothing sent and nothing remembered.
TEST(LineRead, AnOddLanAddressIsShownEmptyAndApplyAsksForIt) {
  sim::RouterState state = LoopbackDemoState();
  state.devices.front().address = "127.0.0.1;x";
  Router router(state);
  LinePageRig t(router);
  ASSERT_TRUE(t.LogIn());
  t.Show();
  EXPECT_EQ(t["lanIp"].boxes, AddressBoxes{});
  t.rig.router.ClearReceived();
  t.page.ApplyLineConfiguration();
  EXPECT_EQ(t.Boxes(), std::vector<std::string>{
                           "box Error: Please set Lan IP in the format xxx xxx xxx xxx."});
  EXPECT_TRUE(t.Received().empty());
  EXPECT_TRUE(t.settings.values.empty());
}

// A router that stops answering: the first listing that fails is the one
// box (the command, as the channel shows it), nothing more is asked, and
// the page shows nothing it did not read: every control disabled, Apply
// too, no encapsulation chosen; "Read again" logs in afresh and reads.
TEST(LineRead, AFailedListingEndsTheReadWithOneBoxAndReadAgainReadsIt) {
  struct Case {
    const char* name;
    sim::Fault fault;
    std::vector<std::string> received;
    const char* box;
  };
  const Case cases[] = {
      {"silent", sim::Fault::kSilentAfterLogin, {"ip nat\n"}, "box Error: ip nat\\n"},
      // The fourth goes to a connection the router has closed.
      {"gone after three listings",
       sim::Fault::kDropAfterLines,
       {"ip nat\n", "bridge device\n", "ip device\n"},
       "box Error: ip subnet\\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePageRig t;
    t.rig.router.options().faults.insert(c.fault);
    ASSERT_TRUE(t.LogIn());
    t.Show();
    EXPECT_EQ(t.Received(), c.received);
    EXPECT_EQ(t.Boxes(), std::vector<std::string>{c.box});
    std::vector<std::string> enabled;
    for (const Control& ctl : t.page.form().controls()) {
      if (ctl.enabled && ctl.id != "readAgain") enabled.push_back(ctl.id);
    }
    EXPECT_TRUE(enabled.empty()) << enabled.front();
    for (const char* id : kProtocolIds) EXPECT_FALSE(t[id].checked) << id;
    EXPECT_FALSE(t["readAgain"].flags.hidden);
    EXPECT_TRUE(t["readAgain"].enabled);
    // Nothing to apply: the button does nothing.
    t.rig.router.ClearReceived();
    t.Click("apply");
    EXPECT_TRUE(t.Received().empty());

    t.rig.router.options().faults.clear();
    t.desktop.log.clear();
    t.Click("readAgain");
    EXPECT_EQ(t.rig.router.ReceivedLines().front(), "admin\r\n");
    EXPECT_TRUE(t["protoPppoe"].checked);
    EXPECT_EQ(t["vci"].text, "35");
    EXPECT_TRUE(t["apply"].enabled);
    EXPECT_TRUE(t["readAgain"].flags.hidden);
    EXPECT_TRUE(t.Boxes().empty());
    EXPECT_EQ(t.session.held().protocol, P::kPPPoE);
    EXPECT_EQ(t.session.lanIpText, "127.0.0.1");
  }
}

TEST(LineRead, AMultiplePvcSetUpIsReportedAndApplyAsksFirst) {
  sim::RouterState state = sim::MultiplePvcRouterState();
  Router router(state);
  LinePageRig t(router);
  ASSERT_TRUE(t.LogIn());
  t.Show();
  EXPECT_EQ(t.session.singlePvc, 0);
  t.rig.router.ClearReceived();
  t.page.ApplyLineConfiguration();  // the question is answered No
  EXPECT_TRUE(t.Received().empty());
  EXPECT_EQ(t.desktop.log.back().rfind("ask Warning:", 0), 0u);
}

TEST(LineApply, ACancelledPreviewSendsNothingAndKeepsTheForm) {
  for (const bool dryRun : {false, true}) {
    SCOPED_TRACE(dryRun ? "dry run" : "cancelled");
    LinePageRig t;
    ASSERT_TRUE(t.LogIn());
    t.Show();
    t.Choose(P::kPPPoE);
    Pvc(t, "8", "48");
    Ppp(t);
    t.SetBoxes("lanIp", {"127", "0", "0", "2"});
    t.desktop.answers.push_back(true);
    t.changes.preview = !dryRun;
    t.changes.dryRun = dryRun;
    t.rig.router.ClearReceived();
    t.desktop.log.clear();
    t.page.ApplyLineConfiguration();
    EXPECT_TRUE(t.Received().empty());
    EXPECT_TRUE(t.Boxes().empty());
    EXPECT_FALSE(t.unsaved);
    EXPECT_FALSE(t.sheet.ended());
    EXPECT_EQ(t["userName"].text, "someone@isp");
    EXPECT_EQ(t["lanIp"].boxes, (AddressBoxes{"127", "0", "0", "2"}));
    // One preview for the whole action, the LAN change's ending included,
    // with the PPP password masked.
    EXPECT_EQ(std::count(t.desktop.log.begin(), t.desktop.log.end(), "dialog Commands to Send"), 1);
    EXPECT_EQ(t.desktop.log.back(), "click Cancel");
    const std::vector<std::string> previewed = t.Previewed();
    EXPECT_NE(std::find(previewed.begin(), previewed.end(),
                        "batch add ppp 1 welogin someone@isp ********\\r\\n"),
              previewed.end());
    EXPECT_EQ(previewed.back(), "@close\\r\\n");
  }
}

// A router that refuses lines: no success is claimed, nothing after the
// refused line goes out ("batch execute" least of all), nothing is
// remembered, and the program keeps running even with a LAN change.
TEST(LineApply, ARefusedLineIsNoSuccess) {
  struct Case {
    const char* name;
    std::string refusedPrefix;
    bool lanChange;
  };
  const Case cases[] = {
      {"every batch line", "batch add", false},
      {"the welogin line", "batch add ppp 1 welogin", false},
      {"batch execute", "batch execute", false},
      {"a batch line before a LAN change's notice", "batch add ppp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePageRig t;
    ASSERT_TRUE(t.LogIn());
    t.Show();
    t.Choose(P::kPPPoE);
    Pvc(t, "8", "48");
    Ppp(t);
    if (c.lanChange) {
      t.SetBoxes("lanIp", {"127", "0", "0", "2"});
      t.desktop.answers.push_back(true);
    }
    t.rig.router.options().Refuse(c.refusedPrefix);
    t.rig.router.ClearReceived();
    t.desktop.log.clear();
    t.page.ApplyLineConfiguration();
    const auto boxes = t.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("box Error: The router refused the line \"" + c.refusedPrefix, 0), 0u);
    EXPECT_NE(boxes[0].find("ERROR: refused"), std::string::npos);
    EXPECT_EQ(boxes[0].find("pw-9!"), std::string::npos);
    EXPECT_FALSE(t.unsaved);
    EXPECT_FALSE(t.sheet.ended());
    EXPECT_EQ(t.settings.ReadValue("IPAddress"), std::nullopt);
    const auto lines = t.Received();
    const auto execute = std::find(lines.begin(), lines.end(), "batch execute\r\n");
    EXPECT_EQ(execute != lines.end(), c.refusedPrefix == "batch execute");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "@close\r\n"), lines.end());
  }
}

TEST(LineApply, ALanChangeAsksFirstAndNoSendsNothing) {
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  t.Show();
  t.SetBoxes("lanIp", {"127", "0", "0", "2"});
  t.rig.router.ClearReceived();
  t.desktop.log.clear();
  t.page.ApplyLineConfiguration();
  EXPECT_EQ(t.desktop.log,
            (std::vector<std::string>{
                "ask Warning: The router's LAN address will change to 127.0.0.2. The router saves "
                "its set-up and moves there, and Quorvik will end: log in again at the new "
                "address. Apply?"}));
  EXPECT_TRUE(t.Received().empty());
  EXPECT_FALSE(t.sheet.ended());
  EXPECT_EQ(t["lanIp"].boxes, (AddressBoxes{"127", "0", "0", "2"}));
}

TEST(LineApply, AChangedLanSavesOnTheRouterEndsTheSheetAndIsRemembered) {
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  t.Show();
  t.SetBoxes("lanIp", {"127", "0", "0", "2"});
  t.desktop.answers.push_back(true);
  t.rig.router.ClearReceived();
  t.page.ApplyLineConfiguration();
  const std::vector<std::string> lines = t.Received();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
            (std::vector<std::string>{"batch add dhcpserver reset\r\n", "batch add config save\r\n",
                                      "batch add ip ping 127.0.0.2\r\n", "batch delay 5\r\n",
                                      "batch execute\r\n", "@close\r\n"}));
  bool noticeShown = false;
  for (const auto& entry : t.desktop.log) {
    noticeShown =
        noticeShown || entry.rfind("notice Exiting program due to LAN IP changes", 0) == 0;
  }
  EXPECT_TRUE(noticeShown);
  EXPECT_TRUE(t.sheet.ended());
  EXPECT_EQ(t.Boxes().back(), "box Complete: Configuration Successful");
  EXPECT_EQ(t.settings.ReadValue("IPAddress"), "127.0.0.2");
  EXPECT_TRUE(t.unsaved);
  // The router took the batch, saving included: the new LAN is its saved one.
  t.rig.clock.Advance(6000);
  t.rig.router.Poll();
  bool savedLan = false;
  for (const auto& d : t.rig.router.saved().devices) {
    savedLan = savedLan || (d.name == "lan" && d.address == "127.0.0.2");
  }
  EXPECT_TRUE(savedLan);
}

// The router took the change; the address that could not be remembered is
// told in a box of its own, and the Apply's own result stands.
TEST(LineApply, AnAddressThatCannotBeRememberedIsToldAfterTheSuccess) {
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  t.Show();
  t.settings.failWrites = true;
  t.SetBoxes("lanIp", {"127", "0", "0", "2"});
  t.desktop.answers.push_back(true);
  t.page.ApplyLineConfiguration();
  MemorySettingsStore failing;
  failing.failWrites = true;
  const SettingsWrite failed = failing.WriteValue("IPAddress", "127.0.0.2");
  const auto boxes = t.Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2], "box Complete: Configuration Successful");
  EXPECT_EQ(boxes.back(), "box Warning: The router's address 127.0.0.2 could not be saved in " +
                              failed.file + ": " + failed.reason +
                              ". The next start offers the address saved before.");
  EXPECT_TRUE(t.sheet.ended());
  EXPECT_EQ(t.session.held().wanIp, t.session.wanIpText);
}

TEST(LineApply, ALineThatCannotBeSentStopsTheScriptWithOneHonestBox) {
  struct Case {
    const char* name;
    std::string shortSend;
    bool batchRan;
  };
  const Case cases[] = {
      {"a clearing line", "batch add ip subnet flush\r\n", false},
      {"batch execute", "batch execute\r\n", false},
      // After the LAN-change notice: the clearing lines already went out.
      {"the first line after a LAN change's notice", "batch add dhcpserver reset\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePageRig t;
    ASSERT_TRUE(t.LogIn());
    t.Show();
    t.rig.network.shortSendOf = c.shortSend;
    if (c.shortSend == "batch add dhcpserver reset\r\n") {
      t.SetBoxes("lanIp", {"127", "0", "0", "2"});
      t.desktop.answers.push_back(true);
    }
    t.desktop.log.clear();
    t.page.ApplyLineConfiguration();
    const auto boxes = t.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("box Error: ", 0), 0u);
    EXPECT_NE(boxes[0].find("may hold part of the new set-up"), std::string::npos);
    EXPECT_EQ(static_cast<bool>(t.unsaved), c.batchRan);
    EXPECT_EQ(t.settings.ReadValue("IPAddress"), std::nullopt);
    // Nothing after the failed line was sent.
    const auto lines = t.Received();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "batch execute\r\n"), lines.end());
  }
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// The Line page's "Multiple PVC" button on a router holding eight PVCs:
// the dialog lists them all; applying that table and opening the dialog
// again lists the same PVCs, and the Line page still reads the set-up as
// multiple PVC.
TEST(LineMultiplePvc, EightPvcsListApplyAndReadBackTheSame) {
  Router router(sim::MultiplePvcRouterState());
  std::vector<std::vector<std::vector<std::string>>> listed;
  std::vector<std::string> afterApply;
  for (int round = 0; round < 2; ++round) {
    LinePageRig t(router);
    ASSERT_TRUE(t.LogIn());
    t.Show();
    EXPECT_EQ(t.session.singlePvc, 0);
    t.desktop.OnModal("MultiPvcDialog", [&](Dialog& d) {
      listed.push_back(d.form()["pvcs"].rows);
      if (round == 0) {
        d.Click("apply");
        afterApply = t.Boxes();
      }
    });
    t.Click("multiPvc");
    EXPECT_TRUE(t.sheet.ended() == false);
  }
  ASSERT_EQ(listed.size(), 2u);
  // A routed PVC on DHCP has no subnet line: its mask reads as 0:0:0:0.
  const std::vector<std::vector<std::string>> expected = {
      {"RFC 1483 Bridged", "0/35", "Enable", "LLC SNAP", "dhcp", "", ""},
      {"RFC 1483 Bridged", "0/36", "Disable", "VC MUX", "", "", ""},
      {"RFC 2516 (PPPoE)", "8/40", "Enable", "VC MUX", "", "", ""},
      {"RFC 1483 Routed", "8/35", "Enable", "LLC SNAP", "10.0.0.2", "255:255:255:0", ""},
      {"RFC 1483 Routed", "8/36", "Disable", "VC MUX", "dhcp", "0:0:0:0", ""},
      {"RFC 1483 Routed", "8/37", "Disable", "LLC SNAP", "10.0.1.2", "255:255:255:0", ""},
      {"RFC 1577(IPoA)", "8/38", "Enable", "LLC SNAP", "10.0.2.2", "255:255:255:0", "10.0.2.1"},
      {"RFC 1577(IPoA)", "8/39", "Disable", "LLC SNAP", "10.0.3.2", "255:255:255:0", ""},
  };
  EXPECT_EQ(listed[0], expected);
  EXPECT_EQ(listed[1], listed[0]);
  ASSERT_FALSE(afterApply.empty());
  EXPECT_EQ(afterApply.back().rfind("box Complete", 0), 0u) << afterApply.back();
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

TEST(LineMultiplePvc, TheTransparentBridgeWarningAndItsTwoAnswers) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    LinePageRig t;
    ASSERT_TRUE(t.LogIn());
    t.Show();
    FillRouted(t);
    t.session.multiPvcTransparent = true;  // as read from a multiple-PVC transparent bridge
    t.session.transparentBridgeVpi = "0";
    t.session.transparentBridgeVci = "33";
    t.desktop.answers.push_back(yes);
    bool opened = false;
    t.desktop.OnModal("MultiPvcDialog", [&](Dialog&) { opened = true; });
    t.rig.router.ClearReceived();
    t.Click("multiPvc");
    EXPECT_TRUE(opened);
    EXPECT_EQ(t.desktop.log.front(),
              std::string("ask Warning: Multiple PVC configuration set in Transparent Bridge mode "
                          "would be lost if you continue. -> ") +
                  (yes ? "yes" : "no"));
    EXPECT_EQ(t.session.transparentBridgeDiscarded, yes ? 1 : 0);
    EXPECT_EQ(t.session.multiPvcTransparent, !yes);
    EXPECT_EQ(t["protoTransparent"].checked, !yes);
    EXPECT_EQ(t["vci"].text, yes ? "35" : "33");
    // The button itself changes nothing on the router.
    for (const auto& line : t.Received()) EXPECT_EQ(line.rfind("batch", 0), std::string::npos);
  }
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// The new PVC is the one the DSL Monitoring page then shows.
TEST(LineApply, TheMonitoringPageShowsTheAppliedPvc) {
  LinePageRig t;
  ASSERT_TRUE(t.LogIn());
  t.Show();
  t.Choose(P::kRouted);
  t["vpi"].text = "8";
  t["vci"].text = "36";
  Wan(t);
  t.page.ApplyLineConfiguration();
  ASSERT_EQ(t.Boxes().back(), "box Complete: Configuration Successful");
  t.rig.clock.Advance(60'000);  // the line trains again on the new PVC
  MonitorPage monitor(t.desktop, t.PageRig::router);
  monitor.Opened();
  monitor.RefreshStatus();
  EXPECT_EQ(monitor.form()["txVpi"].text, "8");
  EXPECT_EQ(monitor.form()["txVci"].text, "36");
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// After an Apply the router holds what the page shows, whichever
// encapsulation it changed to: the Multiple PVC dialog opened next has no
// PVC of the page's pending (it reads the router's own row for it).
TEST(LineMultiplePvc, AfterApplyingAnotherEncapsulationNoPvcIsPending) {
  struct Case {
    const char* name;
    std::function<void(LinePageRig&)> fill;
  };
  const Case cases[] = {
      {"routed", [](LinePageRig& t) { FillRouted(t); }},
      {"PPPoE",
       [](LinePageRig& t) {
         t.Choose(P::kPPPoE);
         Pvc(t, "0", "35");
         Ppp(t);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePageRig t;
    ASSERT_TRUE(t.LogIn());
    t.Show();
    c.fill(t);
    t.page.ApplyLineConfiguration();
    ASSERT_FALSE(t.desktop.log.empty());
    ASSERT_EQ(t.desktop.log.back().rfind("box Complete", 0), 0u) << t.desktop.log.back();
    std::optional<bool> pending;
    t.desktop.OnModal("MultiPvcDialog", [&](Dialog&) { pending = t.session.linePvcPending; });
    t.Click("multiPvc");
    ASSERT_TRUE(pending);
    EXPECT_FALSE(*pending);
  }
}

}  // namespace
}  // namespace quorvik
