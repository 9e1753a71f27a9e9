// The Line Configuration page's reading of the WAN listings on any replies:
// the input is cut at NUL bytes into the six listings ("ip nat", "bridge
// device", "ip device", "ip subnet", "pptp list", "fm cat initppp") and the
// answers to "ip route" and "ip ipatm pvc"; missing pieces are time-outs.
// Checks what every read promises: each query at most once, "ip route"
// before "ip ipatm pvc", only for the encapsulations that need them; values
// in range; the remembered values equal to what was read; each group of
// address boxes either untouched or filled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "line/line_listing.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

bool AllOrNone(const quorvik::AddressBoxes& boxes) {
  int empty = 0;
  for (const std::string& box : boxes) empty += box.empty() ? 1 : 0;
  return empty == 0 || empty == 4;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  std::string pieces[8];
  std::size_t piece = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && piece < 7) {
      ++piece;
    } else {
      pieces[piece] += static_cast<char>(data[i]);
    }
  }
  const LineListings listings{pieces[0], pieces[1], pieces[2], pieces[3], pieces[4], pieces[5]};
  std::vector<int> asked;
  LineQueries queries;
  queries.ipRoute = [&] {
    asked.push_back(0);
    return pieces[6];
  };
  queries.ipatmPvc = [&] {
    asked.push_back(1);
    return pieces[7];
  };
  LineSettings s;
  LineSessionState session;
  ParseLineConfiguration(listings, queries, s, session);

  int routes = 0, pvcs = 0;
  for (int query : asked) (query == 0 ? routes : pvcs)++;
  Check(routes <= 1 && pvcs <= 1);
  if (routes == 1 && pvcs == 1) Check(asked[0] == 0);
  const int protocol = static_cast<int>(s.protocol);
  Check(protocol >= 0 && protocol < kLineProtocolCount);
  if (routes == 1) {
    Check(s.protocol == LineProtocol::kBridged || s.protocol == LineProtocol::kRouted ||
          s.protocol == LineProtocol::kIPoA || s.protocol == LineProtocol::kPPPoA);
  }
  if (s.protocol == LineProtocol::kIPoA) Check(routes == 1 && pvcs == 1);
  if (s.protocol == LineProtocol::kRouted) {
    Check(routes == 1 && pvcs == (pieces[1].find("Port 1:") == std::string::npos ? 1 : 0));
  } else if (s.protocol != LineProtocol::kIPoA) {
    Check(pvcs == 0);
  }

  const int framing = static_cast<int>(s.framing);
  Check(framing >= -1 && framing <= 1);
  Check(session.singlePvc == 0 || session.singlePvc == 1);
  const bool transparent = s.protocol == LineProtocol::kTransparentBridge;
  Check(session.multiPvcTransparent == (!session.singlePvc && transparent));
  Check(session.linePvcPending == 1 && session.dnsDiscoveryActive);
  Check(session.pptpTunnelActive == s.pptpEnabled);
  Check(session.held().protocol == s.protocol && session.held().vpi == s.vpi &&
        session.held().vci == s.vci && session.held().userName == s.userName &&
        session.held().password == s.password && session.held().wanIp == session.wanIpText &&
        session.held().dnsDiscovery == s.dnsServerDiscovery);
  Check(AllOrNone(s.lanIpBoxes) && AllOrNone(s.lanMaskBoxes) && AllOrNone(s.wanIpBoxes) &&
        AllOrNone(s.gatewayBoxes) && AllOrNone(s.wanMaskBoxes));
  return 0;
}
