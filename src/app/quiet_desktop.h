// QuietDesktop: a Desktop that shows nothing, for the console's pages and
// dialogs run without a person (the snapshot's reads, the text program's
// commands). MessageLog: a ChannelReporter that keeps what it is told.
//
// The desktop hands every message box, and every notice dialog (as its
// caption and its texts), to a ChannelReporter, so that one log holds what
// the channel and the pages would have shown. Questions are answered No
// (and kept in questions()). A modal dialog is handed to onOpen (when
// set), runs its Opened, is handed to onModal (when set) and ends
// with kCancel, unless it ended itself. The Wait window, repaints, page timers, charts and the
// sheet do nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "channel/channel_reporter.h"
#include "ui/desktop.h"

namespace quorvik {

class MessageLog : public ChannelReporter {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    Add(caption + ": " + text);
  }
  void ShowPossibleErrors() override { Add("Possible Errors: the router could not be reached"); }
  // Runs after each message is kept (from inside the channel's or the
  // page's call that reported it).
  std::function<void()> onMessage;
  // "CAPTION: TEXT", oldest first.
  const std::vector<std::string>& messages() const { return messages_; }
  std::size_t count() const { return messages_.size(); }

 private:
  void Add(std::string message) {
    messages_.push_back(std::move(message));
    if (onMessage) onMessage();
  }
  std::vector<std::string> messages_;
};

class QuietDesktop : public Desktop {
 public:
  explicit QuietDesktop(ChannelReporter& messages) : messages_(messages) {}

  // See each modal dialog before and after its Opened.
  std::function<void(Dialog&)> onOpen;
  std::function<void(Dialog&)> onModal;
  const std::vector<std::string>& questions() const { return questions_; }

  void MessageBox(const std::string& text, const std::string& caption) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  // Nothing is ever sent from here: every preview is cancelled.
  bool ConfirmCommands(const CommandPreview&) override { return false; }
  int RunModal(Dialog& dialog) override;
  void ShowModeless(Dialog&) override {}
  void DestroyModeless(Dialog&) override {}
  void Repaint(Dialog&) override {}
  void StartTimer(Page&, std::uint32_t) override {}
  void StopTimer(Page&) override {}
  void RunSheet(Sheet&) override {}
  void ShowChart(ChartSource&) override {}

 private:
  ChannelReporter& messages_;
  std::vector<std::string> questions_;
};

}  // namespace quorvik
