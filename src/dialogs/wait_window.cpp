#include "dialogs/wait_window.h"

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

void WaitWindow::FinishProgress() {
  for (int i = 0; i < kFinishSteps; ++i) StepProgress();
}

void WaitWindow::Destroy() {
  if (!shown_) return;
  shown_ = false;
  desktop().DestroyModeless(*this);
}

int WaitWindow::position() const {
  return form()["progress"].pos;
}

}  // namespace quorvik
