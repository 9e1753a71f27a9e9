#include "ui/testing/recording_desktop.h"

#include <optional>

#include "ui/chart.h"
#include "ui/records.h"

namespace quorvik {
namespace {

const Control* FirstButton(const Form& form) {
  for (const Control& c : form.controls()) {
    if (c.kind == ControlKind::kButton) return &c;
  }
  return nullptr;
}

}  // namespace

void RecordingDesktop::OnModal(std::string formName, std::function<void(Dialog&)> handler) {
  handlers_[std::move(formName)] = std::move(handler);
}

std::uint32_t RecordingDesktop::TimerMs(const Page& page) const {
  auto it = timers_.find(&page);
  return it == timers_.end() ? 0 : it->second.ms;
}

bool RecordingDesktop::FireTimer() {
  if (sheet_) {
    Page* active = sheet_->activePage();
    return active && FireTimer(*active);
  }
  if (timers_.size() != 1) return false;
  return FireTimer(*timers_.begin()->second.page);
}

bool RecordingDesktop::FireTimer(Page& page) {
  if (TimerMs(page) == 0) return false;
  page.TimerTick();
  return true;
}

void RecordingDesktop::MessageBox(const std::string& text, const std::string& caption) {
  log.push_back(BoxRecord(caption, text));
}

void RecordingDesktop::MessageBoxWithDetail(const std::string& text, const std::string& caption,
                                            const std::string& detail) {
  details.push_back(detail);
  MessageBox(text, caption);
}

bool RecordingDesktop::AskYesNo(const std::string& text, const std::string& caption) {
  if (answers.empty()) {
    log.push_back(AskRecord(caption, text, std::nullopt));
    return false;
  }
  const bool yes = answers.front();
  answers.pop_front();
  log.push_back(AskRecord(caption, text, yes));
  return yes;
}

bool RecordingDesktop::ConfirmCommands(const CommandPreview& preview) {
  for (std::string& record : PreviewRecords(preview)) log.push_back(std::move(record));
  bool send = false;
  if (!preview.dryRun && !previewAnswers.empty()) {
    send = previewAnswers.front();
    previewAnswers.pop_front();
  }
  log.push_back(send ? "click Send" : "click Cancel");
  return send;
}

int RecordingDesktop::RunModal(Dialog& dialog) {
  Form& form = dialog.form();
  const bool notice = form.notice();
  if (notice) {
    log.push_back(NoticeRecord(form));
  } else {
    log.push_back(DialogRecord(form));
  }
  dialog.Opened();
  if (!dialog.ended()) {
    auto it = handlers_.find(form.name());
    if (it != handlers_.end() && it->second) it->second(dialog);
  }
  if (!dialog.ended()) {
    if (notice) {
      if (const Control* ok = FirstButton(form)) dialog.Click(ok->id);
    } else {
      dialog.CloseBoxClicked();
      if (!dialog.ended()) dialog.EnterPressed();
    }
  }
  if (!dialog.ended()) dialog.Close(kCancel);
  if (!notice) log.push_back(EndRecord(form));
  return dialog.result();
}

void RecordingDesktop::ShowModeless(Dialog& dialog) {
  modeless_ = &dialog;
  log.push_back(WaitRecord(dialog.form()));
}

void RecordingDesktop::DestroyModeless(Dialog& dialog) {
  if (modeless_ != &dialog) return;
  modeless_ = nullptr;
  log.push_back(WaitClosedRecord(dialog.form()));
}

void RecordingDesktop::Repaint(Dialog& dialog) {
  (void)dialog;
  ++repaints;
}

void RecordingDesktop::StartTimer(Page& page, std::uint32_t ms) {
  timers_[&page] = Timer{&page, ms};
  timerLog.push_back("set " + page.form().caption() + " " + std::to_string(ms));
}

void RecordingDesktop::StopTimer(Page& page) {
  timers_.erase(&page);
  timerLog.push_back("kill " + page.form().caption());
}

void RecordingDesktop::RunSheet(Sheet& sheet) {
  Sheet* outer = sheet_;
  sheet_ = &sheet;
  ++sheetsRun_;
  log.push_back("sheet " + sheet.caption());
  sheet.Start();
  if (sheetScript && !sheet.ended()) sheetScript(sheet);
  if (!sheet.ended()) sheet.Close();
  // The sheet's window is gone: so are its pages' timers.
  for (const Page* page : sheet.pages()) timers_.erase(page);
  sheet_ = outer;
}

void RecordingDesktop::ShowChart(ChartSource& source) {
  log.push_back("chart " + source.Title());
}

std::optional<std::string> RecordingDesktop::AskFileName(const std::string& caption,
                                                         const std::string& suggested,
                                                         FileUse use) {
  (void)use;
  std::optional<std::string> chosen;
  if (!fileNames.empty()) {
    chosen = fileNames.front();
    fileNames.pop_front();
  }
  log.push_back(FileRecord(caption, suggested, chosen));
  return chosen;
}

}  // namespace quorvik
