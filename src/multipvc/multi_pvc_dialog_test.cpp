// MultiPvcDialog against a scripted router (fixture listings on the virtual
// clock) and the recording desktop: the reading, the protocol rules, Add
// and its messages, the limit, the check of a left address box, Close, and
// Apply with every way it can end.
#include "multipvc/multi_pvc_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "channel/transcript.h"
#include "dialogs/testing/page_rig.h"
#include "multipvc/pvc_script.h"
#include "platform/testing/listing_file.h"
#include "ui/records.h"

namespace quorvik {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Boxes = std::array<std::string, 4>;

std::string Fixture(const std::string& command, const std::string& name) {
  return testing::ListingBody(command, name);
}

const char kWaitShown[] = "wait Please wait a moment while setting the protocol.";
const char kSuccess[] = "box Complete: Configuration Successful";

class MultiPvcTest : public testing::FakeRouterPageTest {
 protected:
  using Boxes = std::array<std::string, 4>;  // the four boxes of an address, not the rig's Boxes()
  MultiPvcTest() {
    network.responder = [this](const std::string& line) -> std::optional<std::string> {
      if (onLine) onLine(line);
      if (silent.count(line) != 0 || Unread(line)) return std::nullopt;
      auto it = listings.find(line);
      return it == listings.end() ? std::string() : it->second;
    };
    EXPECT_TRUE(channel.RouterLogin());
    network.ClearLog();
  }

  // The queued batch lines, which Apply sends back to back. A router echoes
  // them too, but the fake link hands out one queued reply per read, so
  // forty unread echoes would outlast the 5000 ms of "batch delay 5"; the
  // router here leaves them unanswered. The lines that act at once are
  // answered: each is awaited before the next goes out.
  static bool Unread(const std::string& line) { return line.rfind("batch add ", 0) == 0; }

  void Listing(const std::string& line, const std::string& command, const std::string& name) {
    listings[line] = Fixture(command, name);
  }
  void MixedRouter() {
    Listing("ip route\r\n", "ip_route", "mpvc_default");
    Listing("bridge device\r\n", "bridge_device", "mpvc_rfc");
    Listing("ip device\r\n", "ip_device", "mpvc_mixed");
    Listing("ip subnet\r\n", "ip_subnet", "mpvc_mixed");
    Listing("pptp list\r\n", "pptp_list", "mpvc_none");
    Listing("ppp config\r\n", "ppp_config", "mpvc_none");
    Listing("ip nat\r\n", "ip_nat", "mpvc_mixed");
    Listing("ip ipatm pvc\r\n", "ip_ipatm_pvc", "mpvc_mixed");
  }

  // Opens the dialog as the Line page does (its opening fields from a
  // Routed line set-up), and runs its initialisation.
  MultiPvcDialog& Open() {
    dialog = std::make_unique<MultiPvcDialog>(context);
    MultiPvcOpening& o = dialog->opening();
    o.lanIp = "127.0.0.1";
    o.lanMask = *Ipv4::FromQuad("255.0.0.0", '.');
    o.protocol = LineProtocol::kRouted;
    o.vpi = "8";
    o.vci = "35";
    o.pppChannel = "1";
    o.pppUserName = "alice";
    o.pppPassword = "s3cret";
    if (beforeInit) beforeInit(o);
    dialog->Opened();
    network.ClearLog();
    desktop.log.clear();
    return *dialog;
  }

  Form& form() { return dialog->form(); }
  std::vector<PvcCells>& rows() { return form()["pvcs"].rows; }
  // The rows the list shows, read back as the dialog reads them.
  std::vector<PvcRow> typedRows() {
    std::vector<PvcRow> typed;
    for (const PvcCells& cells : rows()) typed.push_back(PvcRowFromCells(cells).value());
    return typed;
  }
  bool Enabled(const char* id) { return form()[id].enabled; }
  std::vector<std::string> Checked() {
    std::vector<std::string> ids;
    for (const Control& c : form().controls()) {
      if ((c.kind == ControlKind::kRadio || c.kind == ControlKind::kCheck) && c.checked) {
        ids.push_back(c.id);
      }
    }
    return ids;
  }

  // What a front end does when the user types.
  void Type(const std::string& id, const Boxes& boxes) {
    Control& c = form()[id];
    c.boxes = boxes;
    if (c.onChange) c.onChange();
  }
  void TypeBox(const std::string& id, int box, const std::string& text) {
    Control& c = form()[id];
    c.boxes[box] = text;
    if (c.onChange) c.onChange();
  }
  void TypeText(const std::string& id, const std::string& text) {
    Control& c = form()[id];
    c.text = text;
    if (c.onChange) c.onChange();
  }
  void Select(int row) {
    Control& list = form()["pvcs"];
    list.selected = {row};
    if (list.onChange) list.onChange();
  }
  // A whole routed PVC typed into the form, then Add.
  void AddRouted(const std::string& vpi, const std::string& vci, const Boxes& ip) {
    dialog->Click("routed");
    Type("wanIp", ip);
    Type("wanMask", {"255", "255", "255", "0"});
    TypeText("vpi", vpi);
    TypeText("vci", vci);
    dialog->Click("add");
  }
  std::vector<std::string> LinesAfterLogin() const {
    return testing::WithoutLogins(network.SentLines());
  }

  std::map<std::string, std::string> listings;
  std::set<std::string> silent;
  std::function<void(const std::string&)> onLine;
  std::function<void(MultiPvcOpening&)> beforeInit;
  std::unique_ptr<MultiPvcDialog> dialog;
};

// --- the reading ---

TEST_F(MultiPvcTest, OpeningShowsTheRoutersPvcsInSevenColumns) {
  MixedRouter();
  dialog = std::make_unique<MultiPvcDialog>(context);
  dialog->opening().lanIp = "127.0.0.1";
  dialog->Opened();
  EXPECT_THAT(
      network.SentLines(),
      ElementsAre("ip route\r\n", "bridge device\r\n", "ip device\r\n", "ip subnet\r\n",
                  "pptp list\r\n", "ppp config\r\n", "ip nat\r\n", "ip nat\r\n", "ip nat\r\n",
                  "ip ipatm pvc\r\n", "ip nat\r\n", "ip ipatm pvc\r\n", "ip nat\r\n"));
  EXPECT_THAT(form()["pvcs"].columns,
              ElementsAre("Protocol", "PVC", "NAT", "Framing Mode", "IP", "Subnet", "RemoteIp"));
  // The text front end prints the list as its rows, every cell whole.
  const std::vector<std::string> shown = ShowRecords(form());
  EXPECT_THAT(shown, Contains("\tlist\tenabled\trows=6"));
  EXPECT_THAT(shown, Contains("\trow 0\tRFC 1483 Bridged | 0/35 | Enable | LLC SNAP | 10.1.1.2 | "
                              "255:255:0:0 | "));
  EXPECT_THAT(shown, Contains("\trow 2\tRFC 1483 Routed | 8/35 | Enable | LLC SNAP | 10.0.0.2 | "
                              "255:255:255:252 | "));
  EXPECT_THAT(shown, Contains("\trow 4\tRFC 1577(IPoA) | 0/40 | Enable | LLC SNAP | 10.0.4.2 | "
                              "255:255:255:248 | 10.0.4.1"));
  EXPECT_THAT(Checked(), IsEmpty());
  EXPECT_FALSE(Enabled("obtainWanAuto"));
  for (const char* id : {"bridged", "routed", "ipoa", "wanIp", "wanMask", "remoteIp", "vpi", "vci",
                         "nat", "llc", "vcmux", "add", "remove", "apply", "close"}) {
    EXPECT_TRUE(Enabled(id)) << id;
  }
  EXPECT_TRUE(form()["close"].flags.defaultButton);
  // VPI and VCI boxes hold what the router takes, which fits the PVC cell.
  EXPECT_EQ(form()["vpi"].maxLength, 3);
  EXPECT_EQ(form()["vci"].maxLength, 5);
  EXPECT_LE(form()["vpi"].maxLength + 1 + form()["vci"].maxLength, int(kPvcCellChars));
  EXPECT_TRUE(form()["vpi"].flags.digits && form()["vci"].flags.digits);
}

// A router that stops answering: the reading stops at the first listing
// without an answer, after one wait, with one box; the dialog opens with
// no rows (not even the pending one) and Apply off.
TEST_F(MultiPvcTest, AListingWithoutAnAnswerStopsTheReadingWithOneBoxAndNoRows) {
  for (const char* line : {"ip route\r\n", "ip device\r\n", "ip nat\r\n"}) {
    SCOPED_TRACE(line);
    MixedRouter();
    silent = {line};
    session.linePvcPending = 1;
    const std::uint32_t start = clock.NowMs();
    desktop.log.clear();
    dialog = std::make_unique<MultiPvcDialog>(context);
    dialog->Opened();
    std::string shown(line);
    shown.resize(shown.size() - 2);
    EXPECT_THAT(desktop.log,
                ElementsAre("box Error: The router did not answer \"" + shown +
                            "\", so its PVCs could not be read. The table is left empty and "
                            "Apply is off: close this dialog and open it again once the router "
                            "answers."));
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_FALSE(Enabled("apply"));
    // One listing's wait, not one for every listing.
    EXPECT_LT(clock.NowMs() - start, 2u * 5000u);
    network.ClearLog();
    dialog->Click("apply");
    EXPECT_THAT(network.Sent(), IsEmpty());
  }
}

// A router with more PVCs than the table holds: the first eight, one box,
// and no Apply, which would remove the others.
TEST_F(MultiPvcTest, MoreThanEightPvcsShowTheFirstEightAndNoApply) {
  MixedRouter();
  for (int n = 3; n <= 6; ++n) {
    listings["ip device\r\n"] += "\r\ndevice wan" + std::to_string(n) +
                                 " ptp //bun/port=atm/rfc1483=1/mode=llcrouted/vpci=9." +
                                 std::to_string(n) + " mtu 1500 up addr 10.9.0." +
                                 std::to_string(n);
  }
  desktop.log.clear();
  dialog = std::make_unique<MultiPvcDialog>(context);
  dialog->Opened();
  EXPECT_EQ(rows().size(), 8u);
  EXPECT_THAT(desktop.log, ElementsAre("box Limit: The router has more PVCs than the table's "
                                       "eight: only the first eight are shown, and Apply is off, "
                                       "since it would remove the others from the router."));
  EXPECT_FALSE(Enabled("apply"));
}

TEST_F(MultiPvcTest, PendingLinePagePvcIsTheFirstRow) {
  MixedRouter();
  session.linePvcPending = 1;
  quorvik::HeldLine held;
  held.vpi = "8";
  held.vci = "35";
  session.RememberRead(held);
  beforeInit = [](MultiPvcOpening& o) {
    o.wanIp = "10.7.0.2";
    o.wanMask = "255:255:255:0";
    o.defaultGateway = "10.7.0.1";
  };
  Open();
  ASSERT_EQ(rows().size(), 6u);
  EXPECT_EQ(rows()[0], (PvcCells{"RFC 1483 Routed", "8/35", "Disable", "VC MUX", "10.7.0.2",
                                 "255:255:255:0", ""}));
  // The router's 8/35 is not listed a second time.
  EXPECT_EQ(std::count_if(rows().begin(), rows().end(),
                          [](const PvcCells& r) { return r[kPvcColPvc] == "8/35"; }),
            1);
}

TEST_F(MultiPvcTest, TransparentSetUpDisablesWhatItCannotUse) {
  Listing("bridge device\r\n", "bridge_device", "mpvc_transparent");
  Listing("ip device\r\n", "ip_device", "mpvc_transparent");
  session.multiPvcTransparent = true;
  Open();
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[0][kPvcColProtocol], "Transparent Bridge");
  EXPECT_EQ(rows()[1][kPvcColProtocol], "RFC 1483 Bridged");
  for (const char* id :
       {"routed", "ipoa", "obtainWanAuto", "nat", "wanIp", "wanMask", "remoteIp"}) {
    EXPECT_FALSE(Enabled(id)) << id;
  }
  EXPECT_TRUE(Enabled("bridged"));
}

// --- the protocol rules ---

TEST_F(MultiPvcTest, ProtocolRules) {
  Open();  // an empty router
  dialog->Click("bridged");
  EXPECT_EQ(dialog->wanIpEntryEnabled(), 1);
  EXPECT_TRUE(Enabled("wanIp") && Enabled("wanMask") && Enabled("nat"));
  EXPECT_TRUE(Enabled("llc") && Enabled("vcmux"));
  EXPECT_FALSE(Enabled("remoteIp") || Enabled("obtainWanAuto"));
  EXPECT_THAT(Checked(), ElementsAre("bridged"));

  dialog->Click("ipoa");
  EXPECT_TRUE(Enabled("wanIp") && Enabled("wanMask") && Enabled("nat") && Enabled("remoteIp"));
  EXPECT_FALSE(Enabled("llc") || Enabled("vcmux") || Enabled("obtainWanAuto"));
  EXPECT_THAT(Checked(), ElementsAre("ipoa"));

  dialog->Click("routed");
  EXPECT_TRUE(Enabled("wanIp") && Enabled("wanMask") && Enabled("nat"));
  EXPECT_TRUE(Enabled("llc") && Enabled("vcmux"));
  EXPECT_FALSE(Enabled("remoteIp"));
}

TEST_F(MultiPvcTest, BridgedAfterABridgedRowWithAnAddress) {
  MixedRouter();  // its first port carries the bridge's address
  Open();
  dialog->Click("bridged");
  EXPECT_EQ(dialog->wanIpEntryEnabled(), 0);
  EXPECT_FALSE(Enabled("wanIp") || Enabled("wanMask") || Enabled("nat") || Enabled("remoteIp"));
  TypeText("vpi", "0");
  TypeText("vci", "50");
  dialog->Click("add");
  EXPECT_EQ(rows().back(),
            (PvcCells{"RFC 1483 Bridged", "0/50", "Disable", "LLC SNAP", "", "", ""}));
  EXPECT_THAT(desktop.log, IsEmpty());
}

TEST_F(MultiPvcTest, BridgedWithATransparentRowKeepsTheTransparentSetUp) {
  Listing("bridge device\r\n", "bridge_device", "mpvc_transparent");
  Listing("ip device\r\n", "ip_device", "mpvc_transparent");
  session.multiPvcTransparent = true;
  Open();
  dialog->Click("bridged");
  EXPECT_TRUE(session.multiPvcTransparent);
  EXPECT_EQ(dialog->wanIpEntryEnabled(), 0);
  EXPECT_FALSE(Enabled("wanIp") || Enabled("nat"));

  // Without the transparent row the set-up is RFC again.
  Select(0);
  dialog->Click("remove");
  dialog->Click("bridged");
  EXPECT_FALSE(session.multiPvcTransparent);
}

TEST_F(MultiPvcTest, ObtainLeftSetByTheReadingMakesTheNextRowDhcp) {
  Listing("ip device\r\n", "ip_device", "mpvc_routed_dhcp");
  Open();
  ASSERT_THAT(Checked(), ElementsAre("obtainWanAuto"));
  dialog->Click("routed");
  EXPECT_EQ(dialog->wanIpEntryEnabled(), 0);
  EXPECT_FALSE(Enabled("wanIp") || Enabled("wanMask"));
  TypeText("vpi", "0");
  TypeText("vci", "37");
  dialog->Click("add");
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[1][kPvcColIp], "dhcp");
  EXPECT_THAT(Checked(), IsEmpty());  // the check box is cleared
  EXPECT_THAT(desktop.log, IsEmpty());
}

// --- Add ---

TEST_F(MultiPvcTest, AddChecksInOrder) {
  const Boxes ip = {"10", "0", "0", "2"};
  const Boxes mask = {"255", "255", "255", "0"};
  struct Case {
    const char* name;
    const char* protocol;  // null: none chosen
    Boxes ip, mask;
    std::string vpi, vci;
    std::string message;
  };
  const Case cases[] = {
      {"NoProtocol", nullptr, ip, mask, "0", "35", "box Error: Please select a protocol."},
      {"WanIpBoxEmpty",
       "routed",
       {"10", "", "0", "2"},
       mask,
       "0",
       "35",
       "box Error: Please set Wan IP in the format xxx xxx xxx xxx."},
      {"SubnetBoxEmpty",
       "bridged",
       ip,
       {"255", "255", "", "0"},
       "",
       "",
       "box Error: Please set Wan Subnet in the format xxx xxx xxx xxx."},
      {"VpiEmpty", "ipoa", ip, mask, "", "", "box Error: Please set VPI."},
      {"VpiNotDigits", "routed", ip, mask, "1a", "", "box Error: Error in VPI."},
      {"VciEmpty", "routed", ip, mask, "1", "", "box Error: Please set VCI."},
      {"VciNotDigits", "routed", ip, mask, "1", "-3", "box Error: Error in VCI."},
      {"VpiPastItsRange", "routed", ip, mask, "256", "35",
       "box Error: Error in VPI: it can be 0 to 255."},
      {"VpiOfFourDigits", "routed", ip, mask, "0001", "35",
       "box Error: Error in VPI: it can be 0 to 255."},
      {"VciPastItsRange", "routed", ip, mask, "255", "65536",
       "box Error: Error in VCI: it can be 0 to 65535."},
      {"DuplicatePvc", "routed", ip, mask, "0", "35",
       "box Error: Duplication of PVC setting is not allowed."},
      {"DuplicateWanIp",
       "ipoa",
       {"10", "0", "0", "1"},
       mask,
       "0",
       "36",
       "box Error: Duplication of Wan IP is not allowed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.log.clear();
    Open();
    AddRouted("0", "35", {"10", "0", "0", "1"});
    ASSERT_EQ(rows().size(), 1u);
    if (c.protocol) dialog->Click(c.protocol);
    Type("wanIp", c.ip);
    Type("wanMask", c.mask);
    TypeText("vpi", c.vpi);
    TypeText("vci", c.vci);
    desktop.log.clear();
    dialog->Click("add");
    EXPECT_THAT(desktop.log, ElementsAre(c.message));
    // A refused Add leaves the table and the form as they were.
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(form()["wanIp"].boxes, c.ip);
    EXPECT_EQ(form()["vpi"].text, c.vpi);
    EXPECT_TRUE(Enabled("add"));
  }
}

TEST_F(MultiPvcTest, AddAppendsTheRowAndClearsTheForm) {
  Open();
  AddRouted("0", "35", {"10", "0", "0", "1"});
  // 00/35 is another PVC; a Bridged PVC is never tested for a duplicate WAN IP.
  dialog->Click("bridged");
  Type("wanIp", {"10", "0", "0", "1"});
  Type("wanMask", {"255", "255", "0", "0"});
  TypeText("vpi", "00");
  TypeText("vci", "35");
  dialog->Click("nat");
  dialog->Click("vcmux");
  dialog->Click("add");
  // IPoA with three remote boxes filled gets no remote address.
  dialog->Click("ipoa");
  Type("wanIp", {"10", "0", "4", "2"});
  Type("wanMask", {"255", "255", "255", "248"});
  Type("remoteIp", {"10", "0", "4", ""});
  TypeText("vpi", "0");
  TypeText("vci", "40");
  dialog->Click("add");
  dialog->Click("ipoa");
  Type("wanIp", {"10", "0", "5", "2"});
  Type("wanMask", {"255", "255", "255", "0"});
  Type("remoteIp", {"10", "0", "5", "1"});
  TypeText("vpi", "0");
  TypeText("vci", "41");
  dialog->Click("add");
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_THAT(rows(), ElementsAre(PvcCells{"RFC 1483 Routed", "0/35", "Disable", "LLC SNAP",
                                           "10.0.0.1", "255.255.255.0", ""},
                                  PvcCells{"RFC 1483 Bridged", "00/35", "Enable", "VC MUX",
                                           "10.0.0.1", "255.255.0.0", ""},
                                  PvcCells{"RFC 1577(IPoA)", "0/40", "Disable", "LLC SNAP",
                                           "10.0.4.2", "255.255.255.248", ""},
                                  PvcCells{"RFC 1577(IPoA)", "0/41", "Disable", "LLC SNAP",
                                           "10.0.5.2", "255.255.255.0", "10.0.5.1"}));
  // The form is a scratch area: the protocol is chosen again for each PVC.
  EXPECT_THAT(Checked(), IsEmpty());
  for (const char* id : {"wanIp", "wanMask", "remoteIp"}) EXPECT_EQ(form()[id].boxes, Boxes{});
  EXPECT_EQ(form()["vpi"].text, "");
  EXPECT_EQ(form()["vci"].text, "");
  // Enabled states stay until the next protocol click.
  EXPECT_TRUE(Enabled("remoteIp"));
  EXPECT_FALSE(Enabled("llc"));
}

TEST_F(MultiPvcTest, LimitOfEightAndItsRecoveryByRemove) {
  Open();
  for (int i = 0; i < 8; ++i) {
    AddRouted("0", std::to_string(32 + i), {"10", "0", std::to_string(i), "2"});
  }
  ASSERT_EQ(rows().size(), 8u);
  AddRouted("0", "99", {"10", "9", "9", "2"});
  EXPECT_THAT(desktop.log,
              ElementsAre("box Limit: Maximum Multiple PVC limit is 8,you cannot add anymore."));
  EXPECT_EQ(rows().size(), 8u);
  EXPECT_FALSE(Enabled("add"));
  // The form keeps what was typed, for the Add after a Remove.
  EXPECT_EQ(form()["wanIp"].boxes, (Boxes{"10", "9", "9", "2"}));
  EXPECT_EQ(form()["vci"].text, "99");
  EXPECT_THAT(Checked(), ElementsAre("routed"));

  // Remove with no row selected does nothing.
  dialog->Click("remove");
  EXPECT_EQ(rows().size(), 8u);
  EXPECT_FALSE(Enabled("add"));

  Select(2);
  dialog->Click("remove");
  EXPECT_EQ(rows().size(), 7u);
  EXPECT_EQ(rows()[2][kPvcColPvc], "0/35");
  EXPECT_TRUE(form()["pvcs"].selected.empty());
  EXPECT_TRUE(Enabled("add"));
  desktop.log.clear();
  dialog->Click("add");
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_EQ(rows().size(), 8u);
  EXPECT_EQ(rows().back()[kPvcColPvc], "0/99");
}

// --- leaving an address box ---

TEST_F(MultiPvcTest, LeftAddressBoxIsCheckedWhenAnotherControlIsUsed) {
  Open();
  dialog->Click("routed");
  TypeBox("wanIp", 0, "300");
  EXPECT_THAT(desktop.log, IsEmpty());  // still in the box
  // A click elsewhere finds it: the message, and the click does nothing else.
  dialog->Click("ipoa");
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Error in Wan IP1 address."));
  EXPECT_THAT(Checked(), ElementsAre("routed"));
  EXPECT_FALSE(Enabled("remoteIp"));
  dialog->Click("nat");
  EXPECT_THAT(Checked(), ElementsAre("routed"));
  // Asked again at every use until mended.
  TypeText("vpi", "0");
  EXPECT_EQ(desktop.log.size(), 3u);
  TypeBox("wanIp", 0, "30");
  desktop.log.clear();
  dialog->Click("ipoa");
  EXPECT_THAT(desktop.log, IsEmpty());
  EXPECT_THAT(Checked(), ElementsAre("ipoa"));
}

TEST_F(MultiPvcTest, EachAddressBoxHasItsMessage) {
  struct Case {
    const char* id;
    int box;
    const char* text;
    const char* message;  // null: passes
  };
  const Case cases[] = {
      {"wanIp", 1, "256", "box Error: Error in Wan IP2 address."},
      {"wanMask", 2, "999", "box Error: Error in Wan Subnet3."},
      {"remoteIp", 3, "1000", "box Error: Error in Remote IP4 address."},
      {"wanMask", 0, "255", nullptr},
      {"remoteIp", 0, "0", nullptr},
      {"wanIp", 0, "", nullptr},  // leaving an empty box shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    Open();
    dialog->Click("ipoa");
    TypeBox(c.id, c.box, c.text);
    dialog->Click("add");
    if (c.message) {
      EXPECT_THAT(desktop.log, ElementsAre(c.message));
      EXPECT_EQ(form()[c.id].boxes[c.box], c.text);  // the box keeps its text
    } else {
      EXPECT_THAT(desktop.log, Not(Contains(HasSubstr("Error in"))));
    }
  }
}

TEST_F(MultiPvcTest, MovingOnInsideAnAddressLeavesTheBox) {
  Open();
  dialog->Click("routed");
  TypeBox("wanIp", 0, "256");
  TypeBox("wanIp", 1, "1");
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Error in Wan IP1 address."));

  // A whole address typed at once leaves boxes 1 to 3 at once; box 4 is
  // checked when another control is used.
  desktop.log.clear();
  Open();
  dialog->Click("routed");
  Type("wanIp", {"10", "0", "0", "999"});
  EXPECT_THAT(desktop.log, IsEmpty());
  Type("wanMask", {"255", "300", "255", "0"});
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Error in Wan IP4 address."));
  // Mending box 4 of the WAN IP moves on from the subnet boxes.
  desktop.log.clear();
  TypeBox("wanIp", 3, "9");
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Error in Wan Subnet2."));
  TypeBox("wanMask", 1, "255");
  desktop.log.clear();
  TypeText("vpi", "0");
  dialog->Click("add");
  EXPECT_THAT(desktop.log, ElementsAre("box Error: Please set VCI."));
}

TEST_F(MultiPvcTest, CloseEscapeAndTheCloseBoxEndTheDialogWithNothingSent) {
  MixedRouter();
  int run = 0;
  for (auto close : std::vector<std::function<void(Dialog&)>>{
           [](Dialog& d) { d.Click("close"); }, [](Dialog& d) { d.EnterPressed(); },
           [](Dialog& d) { d.EscapePressed(); }, [](Dialog& d) { d.CloseBoxClicked(); }}) {
    SCOPED_TRACE(run++);
    MultiPvcDialog dlg(context);
    desktop.OnModal("MultiPvcDialog", [&](Dialog& d) {
      network.ClearLog();
      // An invalid box left behind does not hold up Escape or the close box.
      if (run > 2) {
        Control& wan = d.form()["wanIp"];
        wan.boxes[0] = "300";
        wan.onChange();
      }
      close(d);
      EXPECT_TRUE(d.ended());
    });
    desktop.log.clear();
    desktop.RunModal(dlg);
    EXPECT_THAT(desktop.log, ElementsAre("dialog Multiple PVC", "end Multiple PVC"));
    EXPECT_THAT(network.SentLines(), IsEmpty());
  }
}

// Escape and the close box ask before rows added or removed are lost; No
// keeps the dialog and its table as they are. A table as the router holds
// it (as read, or once applied) ends without a question.
TEST_F(MultiPvcTest, EscapeWithChangesNotAppliedAsksFirst) {
  const std::string question = std::string("ask Warning: ") + MultiPvcDialog::kDiscardQuestion;
  enum class Change { kNone, kAdd, kRemove, kAddThenApply };
  struct Case {
    const char* name;
    Change change;
    bool closeBox;
    std::optional<bool> answer;  // none: nothing is asked
    bool ends;
  };
  const Case cases[] = {
      {"nothing changed", Change::kNone, false, std::nullopt, true},
      {"added, No", Change::kAdd, false, false, false},
      {"added, Yes", Change::kAdd, false, true, true},
      {"removed, close box, No", Change::kRemove, true, false, false},
      {"added, then applied", Change::kAddThenApply, false, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MixedRouter();
    Open();
    if (c.change == Change::kAdd || c.change == Change::kAddThenApply) {
      AddRouted("0", "99", {"10", "9", "9", "2"});
    }
    if (c.change == Change::kAddThenApply) dialog->Click("apply");
    if (c.change == Change::kRemove) {
      Select(0);
      dialog->Click("remove");
    }
    const std::vector<PvcCells> before = rows();
    desktop.log.clear();
    if (c.answer) desktop.answers.push_back(*c.answer);
    if (c.closeBox) {
      dialog->CloseBoxClicked();
    } else {
      dialog->EscapePressed();
    }
    if (c.answer) {
      EXPECT_THAT(desktop.log, ElementsAre(question + (*c.answer ? " -> yes" : " -> no")));
    } else {
      EXPECT_THAT(desktop.log, IsEmpty());
    }
    EXPECT_EQ(dialog->ended(), c.ends);
    EXPECT_EQ(rows(), before);
  }
}

// --- Apply ---

TEST_F(MultiPvcTest, ApplySendsTheTableAndStaysOpen) {
  MixedRouter();
  Open();
  const MultiPvcScript expected = BuildMultiPvcScript(typedRows(), dialog->opening(), 1);
  dialog->Click("apply");
  // A fresh login, the script, and the login after "batch execute".
  std::vector<std::string> lines = {"admin\r\n"};
  for (const std::string& l : expected.script.Lines()) lines.push_back(l);
  lines.push_back("admin\r\n");
  EXPECT_THAT(network.SentLines(), ElementsAreArray(lines));
  EXPECT_THAT(lines, Contains("batch add ip device add wan2 ptp "
                              "//bun/port=atm/rfc1483=1/mode=vcmuxrouted/vpci=0.0 10.0.2.2\r\n"));
  EXPECT_THAT(lines,
              Contains("batch add ip ipatm pvc add wanIPOA1 atm 0/40 remoteip 10.0.4.1\r\n"));
  EXPECT_THAT(lines, Contains("batch add ip route add default 0.0.0.0 10.0.0.1 0:0:0:0\r\n"));
  EXPECT_THAT(lines, Not(Contains("config save\r\n")));
  EXPECT_THAT(desktop.log, ElementsAre(kWaitShown, "wait closed 200/200", kSuccess));
  EXPECT_EQ(session.singlePvc, 0);
  EXPECT_TRUE(unsaved);
  EXPECT_FALSE(dialog->ended());
  EXPECT_EQ(rows().size(), 6u);

  // Pressed again, it sends the same script.
  network.ClearLog();
  dialog->Click("apply");
  EXPECT_THAT(network.SentLines(), ElementsAreArray(lines));
}

TEST_F(MultiPvcTest, ApplyOfAnEmptyTable) {
  Open();
  dialog->Click("apply");
  const std::vector<std::string> lines = LinesAfterLogin();
  // The clearing lines, the LAN lines and the tail, without a route line.
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], "ip nat delete wandevice\r\n");
  EXPECT_EQ(lines[18], "batch add ip device add lan ether //edd 127.0.0.1\r\n");
  EXPECT_EQ(lines[20], "batch add ip relay all\r\n");
  EXPECT_EQ(lines[23], "batch execute\r\n");
  EXPECT_THAT(desktop.log, ElementsAre(kWaitShown, "wait closed 200/200", kSuccess));
}

TEST_F(MultiPvcTest, FailedLoginStopsApplyWithNothingSent) {
  MixedRouter();
  Open();
  network.failCreate = true;
  dialog->Click("apply");
  EXPECT_THAT(network.SentLines(), IsEmpty());
  EXPECT_THAT(desktop.log,
              ElementsAre(kWaitShown, "box Error: Unable to create a winsock connection\\n",
                          "wait closed 0/200"));
  EXPECT_EQ(session.singlePvc, 1);
  EXPECT_FALSE(unsaved);
}

TEST_F(MultiPvcTest, LineThatCannotBeSentStopsTheScript) {
  MixedRouter();
  Open();
  onLine = [this](const std::string& line) {
    if (line == "batch add ip device add lan ether //edd 127.0.0.1\r\n") {
      network.LastLink().failSends = true;
    }
  };
  dialog->Click("apply");
  const std::vector<std::string> lines = LinesAfterLogin();
  EXPECT_EQ(lines.back(), "batch add ip device add lan ether //edd 127.0.0.1\r\n");
  ASSERT_EQ(desktop.log.size(), 3u);
  EXPECT_THAT(desktop.log[2],
              HasSubstr("box Error: The line \"batch add ip subnet add lan.home . 127.0.0.1 "
                        "ff:0:0:0\" could not be sent to the router"));
  EXPECT_THAT(desktop.log, Not(Contains(kSuccess)));
  EXPECT_EQ(session.singlePvc, 1);
  EXPECT_FALSE(unsaved);
}

TEST_F(MultiPvcTest, BatchThatTimesOutIsAFailure) {
  for (const char* line : {"batch delay 5\r\n", "batch execute\r\n"}) {
    SCOPED_TRACE(line);
    MixedRouter();
    silent = {line};
    Open();
    dialog->Click("apply");
    ASSERT_FALSE(desktop.log.empty());
    EXPECT_THAT(desktop.log.back(), HasSubstr("box Error: The router did not answer \"batch "));
    EXPECT_THAT(desktop.log, Not(Contains(kSuccess)));
    EXPECT_EQ(session.singlePvc, 1);
    EXPECT_FALSE(unsaved);
  }
}

TEST_F(MultiPvcTest, LoginAfterTheBatchFailingStillRecordsTheChange) {
  Open();
  onLine = [this](const std::string& line) {
    if (line == "batch execute\r\n") network.failCreate = true;
  };
  session.dnsDiscoveryActive = false;
  rows().push_back(PvcRowCells(MakePvcRow(LineProtocol::kPPPoE, "0/38", 0, 1, "", "", "")));
  dialog->opening().primaryDnsRelay = 1;
  dialog->Click("apply");
  EXPECT_THAT(desktop.log.back(),
              HasSubstr("box Error: The router has run the new set-up, but logging in"));
  EXPECT_EQ(session.singlePvc, 0);
  EXPECT_TRUE(session.dnsDiscoveryActive);
  EXPECT_TRUE(unsaved);
}

TEST_F(MultiPvcTest, DnsDiscoveryChangesOnlyWhenTheBatchRan) {
  Open();
  silent = {"batch execute\r\n"};
  session.dnsDiscoveryActive = false;
  rows().push_back(PvcRowCells(MakePvcRow(LineProtocol::kPPPoE, "0/38", 0, 1, "", "", "")));
  dialog->opening().primaryDnsRelay = 1;
  dialog->Click("apply");
  EXPECT_FALSE(session.dnsDiscoveryActive);
}

// Rows set into the list from outside are read into the table before
// Apply; one the list would never show is refused and the list put back.
TEST_F(MultiPvcTest, RowsSetFromOutsideAreReadOnceOrRefused) {
  MixedRouter();
  Open();
  const std::vector<PvcCells> shown = rows();
  rows().push_back({"RFC 1483 Bridged", "0/50", "On", "LLC SNAP", "", "", ""});
  const int connections = network.ConnectionsCreated();
  dialog->Click("apply");
  EXPECT_THAT(desktop.log,
              ElementsAre("box Error: A row set into the table cannot be read (RFC 1483 Bridged, "
                          "0/50, On, LLC SNAP, , , ), so the table cannot be applied. Nothing "
                          "was sent to the router."));
  EXPECT_THAT(network.SentLines(), IsEmpty());
  EXPECT_EQ(network.ConnectionsCreated(), connections);
  EXPECT_EQ(rows(), shown);

  rows().push_back({"RFC 1483 Bridged", "0/50", "Disable", "LLC SNAP", "", "", ""});
  dialog->Click("apply");
  EXPECT_THAT(network.SentLines(),
              Contains("batch add bridge device add "
                       "//bun/port=atm/rfc1483=1/mode=llcbridged/vpci=0.50\r\n"));
  EXPECT_EQ(rows().back()[kPvcColPvc], "0/50");
}

TEST_F(MultiPvcTest, UnusualPvcCellIsRefusedBeforeAnythingIsSent) {
  MixedRouter();
  Listing("ip ipatm pvc\r\n", "ip_ipatm_pvc", "mpvc_unusual");
  Open();
  const int connections = network.ConnectionsCreated();
  dialog->Click("apply");
  EXPECT_THAT(desktop.log,
              ElementsAre("box Error: Row 5 of the table (RFC 1577(IPoA), PVC \"0/40/7\") has "
                          "no PVC of the form VPI/VCI, so the table cannot be applied. Remove "
                          "the row and add its PVC again. Nothing was sent to the router."));
  EXPECT_THAT(network.SentLines(), IsEmpty());
  EXPECT_EQ(network.ConnectionsCreated(), connections);

  // Without the row the table goes.
  Select(4);
  dialog->Click("remove");
  desktop.log.clear();
  dialog->Click("apply");
  EXPECT_THAT(desktop.log.front(), HasSubstr("Row 5 of the table (RFC 1577(IPoA), PVC \"\")"));
  Select(4);
  dialog->Click("remove");
  desktop.log.clear();
  dialog->Click("apply");
  EXPECT_EQ(desktop.log.back(), kSuccess);
}

TEST_F(MultiPvcTest, PppLoginThatCannotBeSentIsRefused) {
  Open();
  rows().push_back(PvcRowCells(MakePvcRow(LineProtocol::kPPPoA, "8/35", 0, 0, "dhcp", "", "")));
  dialog->opening().pppUserName = "alice smith";
  dialog->Click("apply");
  EXPECT_THAT(desktop.log, ElementsAre(HasSubstr("box Error: The PPP user name holds a space")));
  dialog->opening().pppUserName = "alice";
  dialog->opening().pppPassword = "s3\x01cret";
  desktop.log.clear();
  dialog->Click("apply");
  EXPECT_THAT(desktop.log, ElementsAre(HasSubstr("box Error: The PPP password holds a space")));
  EXPECT_THAT(network.SentLines(), IsEmpty());
}

TEST_F(MultiPvcTest, TranscriptMasksThePppPassword) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("quorvik_mpvc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".log");
  {
    Transcript transcript(file);
    ASSERT_TRUE(transcript.ok());
    channel.SetTranscript(&transcript);
    listings["ppp config\r\n"] = Fixture("ppp_config", "mpvc_pppoa");
    Listing("ip device\r\n", "ip_device", "mpvc_pppoa");
    Listing("ip subnet\r\n", "ip_subnet", "mpvc_pppoa");
    Open();
    ASSERT_EQ(rows().size(), 1u);
    dialog->Click("apply");
    EXPECT_THAT(network.SentLines(), Contains("batch add ppp 1 welogin alice s3cret\r\n"));
    channel.SetTranscript(nullptr);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(file);
  EXPECT_THAT(text.str(), HasSubstr("welogin alice ********"));
  EXPECT_THAT(text.str(), Not(HasSubstr("s3cret")));
}

}  // namespace
}  // namespace quorvik
