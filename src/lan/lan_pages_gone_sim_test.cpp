// The DHCP and SNMP pages opened while the in-process simulated router is
// gone (it refuses connections) or silent (it logs in, then never answers):
// the first read stops at the first listing that fails with one box, the
// page shows no values, its changing controls are disabled and "Read again"
// reads the router once it is back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/testing/page_rig.h"
#include "lan/dhcp_page.h"
#include "lan/snmp_page.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Gone { kRefusesConnections, kSilentAfterLogin };

struct PageCase {
  const char* name;
  std::function<std::unique_ptr<Page>(const PageContext&)> make;
  // The controls that change the router (or hold its values to change).
  std::vector<const char*> changing;
  // The lines the silent router receives: the first listing alone.
  std::vector<std::string> silentLines;
};

const PageCase kPages[] = {
    {"DHCP",
     [](const PageContext& c) { return std::make_unique<DhcpPage>(c); },
     {"enableDhcp", "enableRelay", "networkId", "subnetMask", "rangeStart", "rangeEnd", "gateway",
      "lease", "primaryDns", "secondaryDns", "apply", "removeDhcp"},
     {"ppp config\r\n"}},
    {"SNMP",
     [](const PageContext& c) { return std::make_unique<SnmpPage>(c); },
     {"add", "remove"},
     {"snmp access list\r\n"}},
};

class LanPagesGoneTest : public ::testing::TestWithParam<Gone> {
 protected:
  void GoAway() {
    if (GetParam() == Gone::kRefusesConnections) {
      network.refuseConnections = true;
    } else {
      router.options().faults.insert(sim::Fault::kSilentAfterLogin);
    }
  }
  void ComeBack() {
    network.refuseConnections = false;
    router.options().faults.erase(sim::Fault::kSilentAfterLogin);
  }
  // What a person saw: the boxes and the notices, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const std::string& r : rig.desktop.log) {
      if (r.starts_with("box ") || r.starts_with("notice ")) shown.push_back(r);
    }
    return shown;
  }

  VirtualClock clock;
  sim::SimRouter router{sim::SimOptions{}, clock};
  sim::SimNetwork network{router, clock};
  testing::PageRig rig{network, clock, sim::SimOptions{}.password};
};

TEST_P(LanPagesGoneTest, TheFirstReadStopsWithOneBoxAndReadAgainReadsOnceTheRouterIsBack) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.name);
    ComeBack();
    // What the page shows of the router that answers.
    std::unique_ptr<Page> healthy = c.make(rig.context);
    healthy->Opened();
    healthy->Shown();
    ASSERT_THAT(Shown(), IsEmpty());

    GoAway();
    router.ClearReceived();
    rig.desktop.log.clear();
    const std::uint32_t start = clock.NowMs();
    std::unique_ptr<Page> page = c.make(rig.context);
    page->Opened();
    page->Shown();
    Form& form = page->form();

    ASSERT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
    if (GetParam() == Gone::kSilentAfterLogin) {
      EXPECT_THAT(testing::WithoutLogins(router.ReceivedLines()), ElementsAre(c.silentLines[0]));
      // One listing's limit, not one per listing.
      EXPECT_LT(clock.NowMs() - start, 8000u);
    } else {
      EXPECT_THAT(router.ReceivedLines(), IsEmpty());
    }
    // Every box, check box and list that holds a value of the router's is
    // empty (the access-right choice is the page's own, for Add).
    for (const Control& control : form.controls()) {
      if (control.kind == ControlKind::kText || control.kind == ControlKind::kRadio) continue;
      SCOPED_TRACE(control.id);
      EXPECT_TRUE(control.text.empty());
      EXPECT_FALSE(control.checked);
      EXPECT_TRUE(control.rows.empty());
      for (const std::string& box : control.boxes) EXPECT_EQ(box, "");
    }
    for (const char* id : c.changing) EXPECT_FALSE(form[id].enabled) << id;
    EXPECT_FALSE(form["readAgain"].flags.hidden);
    EXPECT_TRUE(form["readAgain"].enabled);

    // Leaving and showing the page again takes in nothing it did not read.
    page->Leaving();
    page->Shown();
    for (const char* id : c.changing) EXPECT_FALSE(form[id].enabled) << id;

    ComeBack();
    rig.desktop.log.clear();
    page->Click("readAgain");
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_TRUE(form["readAgain"].flags.hidden);
    for (const Control& control : form.controls()) {
      SCOPED_TRACE(control.id);
      const Control& read = healthy->form()[control.id.c_str()];
      EXPECT_EQ(control.text, read.text);
      EXPECT_EQ(control.checked, read.checked);
      EXPECT_EQ(control.boxes, read.boxes);
      EXPECT_EQ(control.rows, read.rows);
      EXPECT_EQ(control.enabled, read.enabled);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, LanPagesGoneTest,
                         ::testing::Values(Gone::kRefusesConnections, Gone::kSilentAfterLogin),
                         [](const ::testing::TestParamInfo<Gone>& info) {
                           return info.param == Gone::kRefusesConnections ? "Gone" : "Silent";
                         });

}  // namespace
}  // namespace quorvik
