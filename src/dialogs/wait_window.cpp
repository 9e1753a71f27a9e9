#include "dialogs/wait_window.h"

#include <algorithm>

#include "ui/desktop.h"

namespace quorvik {

WaitWindow::WaitWindow(Desktop& desktop, Clock& clock, Pace pace)
    : Dialog(desktop, Form::Load("WaitWindow")), clock_(clock), pace_(pace) {}

WaitWindow::~WaitWindow() {
  Destroy();
}

void WaitWindow::ResetProgress() {
  Control& bar = form()["progress"];
  bar.min = 0;
  bar.max = kRange;
  bar.pos = 0;
  step_ = kStep;
}

void WaitWindow::SetMessage(const std::string& text) {
  form()["message"].text = text;
}

void WaitWindow::Show() {
  desktop().ShowModeless(*this);
  shown_ = true;
  desktop().Repaint(*this);
}

void WaitWindow::StepProgress() {
  Control& bar = form()["progress"];
  bar.pos += step_;
  if (bar.pos > bar.max) bar.pos = bar.min;
  desktop().Repaint(*this);
  if (pace_ == Pace::kFixed) clock_.SleepMs(kStepPauseMs);
}

void WaitWindow::ShowProgress(std::size_t done, std::size_t total) {
  Control& bar = form()["progress"];
  if (total == 0) return;
  bar.pos = bar.min + static_cast<int>((bar.max - bar.min) * std::min(done, total) / total);
  desktop().Repaint(*this);
}

void WaitWindow::ShowProgressBetween(int from, int to, std::uint32_t done, std::uint32_t total) {
  if (total == 0 || to < from) return;
  Control& bar = form()["progress"];
  const std::uint64_t part = std::min(done, total);
  bar.pos = from + static_cast<int>(static_cast<std::uint64_t>(to - from) * part / total);
  Repaint();
}

void WaitWindow::FinishProgress() {
  for (int i = 0; i < kFinishSteps; ++i) StepProgress();
}

void WaitWindow::Destroy() {
  if (!shown_) return;
  shown_ = false;
  desktop().DestroyModeless(*this);
}

void WaitWindow::Repaint() {
  if (shown_) desktop().Repaint(*this);
}

const std::string& WaitWindow::message() const {
  return form()["message"].text;
}

int WaitWindow::position() const {
  return form()["progress"].pos;
}

}  // namespace quorvik
