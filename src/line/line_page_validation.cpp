// LinePage's checks of its form before Apply and the Multiple PVC dialog use
// its values: each failure shows one box captioned "Error".
#include <array>
#include <string>

#include "line/line_page.h"
#include "reply/reply_text.h"
#include "ui/desktop.h"
#include "wan/wan_listing.h"

namespace quorvik {

namespace {

constexpr char kError[] = "Error";

// Checks an address field the way the page's messages name it: first that
// no box is empty, then each box in turn (each trimmed of white space).
bool CheckBoxes(Desktop& desktop, AddressBoxes& boxes, const std::string& emptyMessage,
                const std::array<std::string, 4>& boxMessages) {
  if (!AllBoxesFilled(boxes)) {
    desktop.MessageBox(emptyMessage, kError);
    return false;
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!IsOctetText(boxes[i])) {
      desktop.MessageBox(boxMessages[i], kError);
      return false;
    }
  }
  // The page goes on with the boxes as they are checked: the addresses it
  // sends and remembers are the numbers ("01" is "1", as the router reads it).
  boxes = OctetNumbers(boxes);
  return true;
}

}  // namespace

// --- Validation ---------------------------------------------------------------

bool LinePage::RefuseUnsendable(const std::string& text, const char* field) {
  if (IsCommandWord(text)) return false;
  desktop().MessageBox(std::string("The ") + field +
                           " may hold only letters, digits and punctuation other than \">\": a "
                           "space or any other character would change the command line sent to "
                           "the router, and a \">\" would end the router's listings early.",
                       kError);
  return true;
}

bool LinePage::ValidateLineForm() {
  Desktop& d = desktop();
  LineSettings& s = settings_;
  if (!CheckBoxes(d, s.lanIpBoxes, "Please set Lan IP in the format xxx xxx xxx xxx.",
                  {"Error in Lan IP1 address.", "Error in Lan IP2 address",
                   "Error in Lan IP3 address", "Error in Lan IP4 address"})) {
    return false;
  }
  if (!CheckBoxes(d, s.lanMaskBoxes, "Please set Lan Subnet in the format xxx xxx xxx xxx.",
                  {"Error in Lan Subnet1.", "Error in Lan Subnet2.", "Error in Lan Subnet3.",
                   "Error in Lan Subnet4."})) {
    return false;
  }
  const auto checkNumber = [&d](const std::string& text, const char* empty, const char* bad) {
    if (text.empty()) {
      d.MessageBox(empty, kError);
      return false;
    }
    if (!IsAllDigits(text)) {
      d.MessageBox(bad, kError);
      return false;
    }
    return true;
  };
  // Each number goes into the PVC lines as the router takes it.
  for (const auto& [text, which] :
       {std::pair{&s.vpi, PvcNumber::kVpi}, {&s.vci, PvcNumber::kVci}}) {
    const char* problem = PvcNumberFormError(*text, which);
    if (problem == nullptr) problem = PvcNumberRangeError(*text, which);
    if (problem != nullptr) {
      d.MessageBox(problem, kError);
      return false;
    }
  }

  // Whenever Apply will compose the WAN addresses they are checked, so no
  // unchecked box reaches a command line (Routed and IPoA compose them
  // even when a hidden "Obtain" tick is left over from PPPoA).
  if (WanAddressesInUse(s)) {
    if (!CheckBoxes(d, s.wanIpBoxes, "Please set Wan IP in the format xxx xxx xxx xxx.",
                    {"Error in Wan IP1 address.", "Error in Wan IP2 address.",
                     "Error in Wan IP3 address.", "Error in Wan IP4 address."})) {
      return false;
    }
    if (!CheckBoxes(d, s.gatewayBoxes, "Please set Remote GateWay in the format xxx xxx xxx xxx.",
                    {"Error in Remote Gateway1 address.", "Error in Remote Gateway2 address.",
                     "Error in Remote Gateway3 address.", "Error in Remote Gateway4 address."})) {
      return false;
    }
    if (!CheckBoxes(d, s.wanMaskBoxes, "Please set Wan Subnet in the format xxx xxx xxx xxx.",
                    {"Error in Wan Subnet1.", "Error in Wan Subnet2.", "Error in Wan Subnet3.",
                     "Error in Wan Subnet4."})) {
      return false;
    }
  }
  if (IsPppProtocol(s.protocol) && !s.pptpEnabled) {
    if (!checkNumber(s.channel, "Please set Channel Number.", "Error in Channel Number.")) {
      return false;
    }
    if (s.userName.empty()) {
      d.MessageBox("Please set User Name.", kError);
      return false;
    }
    if (s.password.empty()) {
      d.MessageBox("Please set Password.", kError);
      return false;
    }
    // Each goes into a command line as one word the router can take.
    if (RefuseUnsendable(s.userName, "User Name")) return false;
    if (RefuseUnsendable(s.password, "Password")) return false;
    if (s.userName.size() > kMaxPppFieldLength) {
      d.MessageBox("Error in User Name: it can have at most 63 characters.", kError);
      return false;
    }
    if (s.password.size() > kMaxPppFieldLength) {
      d.MessageBox("Error in Password: it can have at most 63 characters.", kError);
      return false;
    }
  }
  return true;
}

}  // namespace quorvik
