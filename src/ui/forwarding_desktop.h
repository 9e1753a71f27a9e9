// ForwardingDesktop: a Desktop that passes every call on to another, for a
// Desktop that changes one or two of them (MaskingDesktop masks the boxes'
// texts; a restore takes over the Multiple PVC dialog).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/desktop.h"

namespace quorvik {

class ForwardingDesktop : public Desktop {
 public:
  explicit ForwardingDesktop(Desktop& inner) : inner_(inner) {}

  void MessageBox(const std::string& text, const std::string& caption) override {
    inner_.MessageBox(text, caption);
  }
  void MessageBoxWithDetail(const std::string& text, const std::string& caption,
                            const std::string& detail) override {
    inner_.MessageBoxWithDetail(text, caption, detail);
  }
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    return inner_.AskYesNo(text, caption);
  }
  bool ConfirmCommands(const CommandPreview& preview) override {
    return inner_.ConfirmCommands(preview);
  }
  std::optional<std::string> AskFileName(const std::string& caption, const std::string& suggested,
                                         FileUse use) override {
    return inner_.AskFileName(caption, suggested, use);
  }
  int RunModal(Dialog& dialog) override { return inner_.RunModal(dialog); }
  void ShowModeless(Dialog& dialog) override { inner_.ShowModeless(dialog); }
  void DestroyModeless(Dialog& dialog) override { inner_.DestroyModeless(dialog); }
  void Repaint(Dialog& dialog) override { inner_.Repaint(dialog); }
  void StartTimer(Page& page, std::uint32_t ms) override { inner_.StartTimer(page, ms); }
  void StopTimer(Page& page) override { inner_.StopTimer(page); }
  void RunSheet(Sheet& sheet) override { inner_.RunSheet(sheet); }
  void ShowChart(ChartSource& source) override { inner_.ShowChart(source); }
  void RowAdded(const std::string& page, const std::vector<std::string>& columns,
                const std::vector<std::string>& cells) override {
    inner_.RowAdded(page, columns, cells);
  }

 protected:
  Desktop& inner() { return inner_; }

 private:
  Desktop& inner_;
};

}  // namespace quorvik
