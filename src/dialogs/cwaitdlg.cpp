#include "dialogs/cwaitdlg.h"

#include "ui/desktop.h"

namespace quorvik {

CWAITDLG::CWAITDLG(Desktop& desktop, Clock& clock, Pace pace)
    : Dialog(desktop, Form::Load("CWAITDLG")), clock_(clock), pace_(pace) {}

CWAITDLG::~CWAITDLG() {
  Destroy();
}

void CWAITDLG::ResetProgress() {
  Control& bar = form()["progress"];
  bar.min = 0;
  bar.max = kRange;
  bar.pos = 0;
  step_ = kStep;
}

void CWAITDLG::SetMessage(const std::string& text) {
  form()["message"].text = text;
}

void CWAITDLG::Show() {
  desktop().ShowModeless(*this);
  shown_ = true;
  desktop().Repaint(*this);
}

void CWAITDLG::StepProgress() {
  Control& bar = form()["progress"];
  bar.pos += step_;
  if (bar.pos > bar.max) bar.pos = bar.min;
  desktop().Repaint(*this);
  if (pace_ == Pace::kFixed) clock_.SleepMs(kStepPauseMs);
}

void CWAITDLG::FinishProgress() {
  for (int i = 0; i < kFinishSteps; ++i) StepProgress();
}

void CWAITDLG::Destroy() {
  if (!shown_) return;
  shown_ = false;
  desktop().DestroyModeless(*this);
}

int CWAITDLG::position() const {
  return form()["progress"].pos;
}

}  // namespace quorvik
