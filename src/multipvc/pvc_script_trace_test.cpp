// The Multiple PVC dialog's Apply of the eight-PVC table the simulated
// router's multiple-PVC set-up holds, kept as the golden trace
// testdata/traces/multipvc_eight_pvcs.txt: the simulator's tests replay it
// and compare the configuration it leaves with that set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multipvc/pvc_script.h"
#include "platform/testing/golden_trace.h"

namespace quorvik {
namespace {

TEST(PvcScriptTraceTest, EightPvcApplyIsTheGoldenTrace) {
  using P = LineProtocol;
  constexpr int kLlc = 0, kVcMux = 1;
  const std::string mask = "255.255.255.0";
  const std::vector<PvcRow> rows = {
      MakePvcRow(P::kBridged, "0/35", 1, kLlc, "dhcp", "", ""),
      MakePvcRow(P::kBridged, "0/36", 0, kVcMux, "", "", ""),
      MakePvcRow(P::kRouted, "8/35", 1, kLlc, "10.0.0.2", mask, ""),
      MakePvcRow(P::kRouted, "8/36", 0, kVcMux, "dhcp", "", ""),
      MakePvcRow(P::kRouted, "8/37", 0, kLlc, "10.0.1.2", mask, ""),
      MakePvcRow(P::kIPoA, "8/38", 1, kLlc, "10.0.2.2", mask, "10.0.2.1"),
      MakePvcRow(P::kIPoA, "8/39", 0, kLlc, "10.0.3.2", mask, ""),
      MakePvcRow(P::kPPPoE, "8/40", 1, kVcMux, "", "", ""),
  };
  MultiPvcOpening fields;
  fields.lanIp = "192.168.1.1";
  fields.lanMask = *Ipv4::FromQuad("255.255.255.0", '.');
  fields.pppChannel = "1";
  fields.pppUserName = "multi@isp";
  fields.pppPassword = "secret";
  fields.primaryDnsRelay = 1;
  fields.defaultGateway = "10.0.0.1";
  ASSERT_EQ(CheckPvcTable(rows, fields), "");
  testing::ExpectGoldenTrace("multipvc_eight_pvcs",
                             BuildMultiPvcScript(rows, fields, 1).script.Lines());
}

}  // namespace
}  // namespace quorvik
