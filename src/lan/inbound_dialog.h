// InboundDialog: the modal "Inbound" dialog that lists and edits the router's
// inbound NAT rules (port forwarding), opened from the Line Configuration
// page with the index of its selected encapsulation.
//
// Opening logs in afresh and reads the router's list ("nat inbound list",
// 100 ms pause, 5000 ms limit). When the login or the read fails (its one
// box), the list is empty, "Add", "Remove" and "Remove All" are disabled,
// and "Read again" (hidden otherwise) logs in afresh and reads again. "Add" checks the form (every
// message in a box captioned "Error", nothing sent on a failure), logs in afresh and sends "nat
// inbound add IF PORT/tcp|udp HOST"; "Remove" sends "nat inbound delete N" for the first selected
// row (N from 1); "Remove All" sends "nat inbound flush" when the list is not empty. Each line sent
// is followed by one reply after 500 ms (at most 5000 ms more); the runner sets UnsavedChanges
// when the router took it (an answer holding "DOES NOT EXIST", in any letter case, refuses it,
// with the dialog's own message "Error in Winsock. Interface does not exist"), and then the
// list is read from the router again: the list shown is always the router's, never an edit of our
// own that the router may have refused. "Exit", Escape and the close box close the dialog; Enter
// presses "Add".
//
// Encapsulation indices 0..4 choose the WAN interface of new rules
// (wandevice, wan1, wanIPOA1, ppp_device, ppp_device). Any other index (the
// transparent bridge has no WAN interface) lets the dialog list and remove
// rules, but "Add" is refused with an "Error" box before anything is sent.
//
// After its usual checks (a port of digits only, four octet boxes), "Add"
// also refuses what would change the command line the router runs: a port
// of more than 11 digits (the line cannot hold it), and a Host IP box
// holding a space, a control character or a byte outside printable ASCII
// where it would go into the line (white space at either end of a box is
// trimmed away, as the octet check does).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/page_context.h"
#include "lan/inbound_listing.h"
#include "ui/binding.h"
#include "ui/dialog.h"

namespace quorvik {

class RouterSession;
struct UnsavedChanges;

class InboundDialog : public Dialog {
 public:
  static constexpr std::uint32_t kListPauseMs = 100;
  static constexpr std::uint32_t kListLimitMs = 5000;
  static constexpr std::uint32_t kReplyPauseMs = 500;
  static constexpr std::uint32_t kReplyLimitMs = 5000;
  static constexpr std::size_t kReadSize = 1024;
  // "/tcp" and the port are built in a 16-character field.
  static constexpr std::size_t kMaxPortLength = 11;

  InboundDialog(const PageContext& context, int encapsulationIndex);

  void Opened() override;

  // The buttons.
  void OnAdd();
  void OnRemove();
  void OnRemoveAll();

  int encapsulationIndex() const { return encapsulationIndex_; }
  // The rules as last read from the router (the rows shown).
  const std::vector<InboundRule>& rules() const { return rules_; }

 private:
  // Logs in afresh and reads the router's list into the rows (empty when
  // the read fails, with its message).
  void ReadRuleList();
  // The form checks of "Add", in their order; false after the first
  // failure's message.
  bool ValidateAdd();
  // Sends one change, takes its reply and reads the list again; false
  // when the line could not be sent (sendFailedText shown).
  // False when nothing was sent (cancelled, or not sent whole).
  bool SendChange(const std::string& line, const char* sendFailedText, std::string& reply);
  void ShowError(const std::string& text);

  // The entry fields from their controls; the rows to the list (with no
  // row selected: the rows may be other rules than before).
  void readForm();
  void showRows();

  PageContext context_;
  RouterSession& router_;
  const int encapsulationIndex_;

  // Fields of the form.
  std::string port_;
  int protocol_ = 0;  // 0 TCP, 1 UDP
  std::array<std::string, 4> hostBoxes_;
  std::vector<std::vector<std::string>> rows_;

  std::vector<InboundRule> rules_;
  FormBinding entryBinding_;
  FormBinding listBinding_;
};

}  // namespace quorvik
