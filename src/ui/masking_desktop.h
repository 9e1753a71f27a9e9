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

#include "ui/desktop.h"

namespace quorvik {

class MaskingDesktop : public Desktop {
 public:
  using Masker = std::function<std::string(std::string_view)>;

  // No masker (or an empty one) passes texts on unchanged until SetMasker.
  explicit MaskingDesktop(Desktop& inner, Masker masker = {})
      : inner_(inner), masker_(std::move(masker)) {}
  void SetMasker(Masker masker) { masker_ = std::move(masker); }

  void MessageBox(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void MessageBoxWithDetail(const std::string& text, const std::string& caption,
                            const std::string& detail) override {
    inner_.MessageBoxWithDetail(Masked(text), caption, Masked(detail));
  }
  // The preview's lines come masked by the change runner; passed on.
  bool ConfirmCommands(const CommandPreview& preview) override {
    return inner_.ConfirmCommands(preview);
  }
  std::optional<std::string> AskSaveFileName(const std::string& caption,
                                             const std::string& suggested) override {
    return inner_.AskSaveFileName(caption, suggested);
  }
  int RunModal(Dialog& dialog) override { return inner_.RunModal(dialog); }
  void ShowModeless(Dialog& dialog) override { inner_.ShowModeless(dialog); }
  void DestroyModeless(Dialog& dialog) override { inner_.DestroyModeless(dialog); }
  void Repaint(Dialog& dialog) override { inner_.Repaint(dialog); }
  void SetTimer(Page& page, std::uint32_t ms) override { inner_.SetTimer(page, ms); }
  void KillTimer(Page& page) override { inner_.KillTimer(page); }
  void RunSheet(Sheet& sheet) override { inner_.RunSheet(sheet); }
  void ShowChart(ChartSource& source) override { inner_.ShowChart(source); }

 private:
  std::string Masked(const std::string& text) const;

  Desktop& inner_;
  Masker masker_;
};

}  // namespace quorvik
