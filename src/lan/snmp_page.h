// SnmpPage: the sheet's "SNMP" page: the router's SNMP communities, each with
// read or write access and optionally one authorised address.
//
// It reads the list at every activation (after a fresh login) and after
// each change. When the login or the read fails (one box), the list is
// empty, Add and Remove are disabled and "Read again" (hidden otherwise)
// logs in afresh and reads again. Add sends one "ip snmp access" line; Remove deletes the
// community of the first selected row, except the one that equals the
// password the user logged in with (a write community is also a Telnet
// password on this router): that is refused with a box captioned "ERROR".
// A community goes into its line as one word of printable ASCII, at most
// 23 characters. Every receive waits at most the time left in its limit,
// so a silent router ends in "snmp access list Timeout", never in a hang.
// Write communities are masked in the transcript like the password, in the
// lines sent and in the listings read.
#pragma once

#include <cstdint>

#include "dialogs/page_context.h"
#include "lan/snmp_script.h"
#include "ui/binding.h"
#include "ui/dialog.h"

namespace quorvik {

class RouterRead;
class RouterSession;
struct UnsavedChanges;

class SnmpPage : public Page {
 public:
  static constexpr std::uint32_t kReadTimeoutMs = 5000;
  static constexpr std::uint32_t kListPauseMs = 100;
  static constexpr std::uint32_t kReplyPauseMs = 200;

  explicit SnmpPage(const PageContext& context);

  void Opened() override;
  void Shown() override;

  // Empties the list, then reads the router's communities into it; a
  // failed or timed-out read leaves it empty.
  void ReadAccessList();
  void OnAdd();
  void OnRemove();
  void OnAuthorizedIp();

  const SnmpValues& values() const { return values_; }

 private:
  void readForm() { binding_.Read(); }
  void showForm() { binding_.Show(); }
  // The list read within `read`. When the read (or its login) failed, the
  // list stays empty, Add and Remove are disabled and "Read again" shows.
  void ReadAccessList(RouterRead& read);
  void ShowNotRead();
  bool SendChange(const std::string& line);

  PageContext context_;
  RouterSession& router_;
  SnmpValues values_;
  FormBinding binding_;
};

}  // namespace quorvik
