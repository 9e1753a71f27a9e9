// MaskingDesktop: a Desktop in front of another that masks what a message
// box or a question shows before it reaches the person.
//
// Every text and caption of MessageBox and AskYesNo goes through the
// masker first (the application gives one that masks every secret the
// command channel knows and every word its secret markers point at, see
// MaskSecrets in channel/command_channel.h); every other call is passed on
// as it is. The application puts it between the front end's Desktop and
// everything else (the channel's reporter, the Log In dialog, the sheet and
// its pages and dialogs), so no box anywhere needs masking of its own and
// none can forget it. Modal dialogs and the sheet get this Desktop from
// whoever made them, so the boxes their handlers show pass through it too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/forwarding_desktop.h"

namespace quorvik {

class MaskingDesktop : public ForwardingDesktop {
 public:
  using Masker = std::function<std::string(std::string_view)>;

  // No masker (or an empty one) passes texts on unchanged until SetMasker.
  explicit MaskingDesktop(Desktop& inner, Masker masker = {})
      : ForwardingDesktop(inner), masker_(std::move(masker)) {}
  void SetMasker(Masker masker) { masker_ = std::move(masker); }

  void MessageBox(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void MessageBoxWithDetail(const std::string& text, const std::string& caption,
                            const std::string& detail) override;
  // A row's cells are masked too (an SNMP write community is the login
  // password).
  void RowAdded(const std::string& page, const std::vector<std::string>& columns,
                const std::vector<std::string>& cells) override;
  // The preview's lines come masked by the change runner; every other call
  // is passed on as it is.

 private:
  std::string Masked(const std::string& text) const;

  Masker masker_;
};

}  // namespace quorvik
