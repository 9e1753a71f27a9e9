// WaitWindow: the Wait window, shown modeless while a page sends a long
// script to the router. It shows a message line and a progress bar of ten
// steps (range 0..200, step 20) and takes no input: Enter, Escape and the
// close box do nothing.
//
// In the fixed pace every StepProgress also holds the operation 200 ms on
// the Clock, so the bar is seen to move; in the prompt pace a step only
// moves the bar and repaints (the exchanges between the steps take their
// own time). Like the platform's progress bar, a step past the end starts
// the bar again from empty.
//
// Use: ResetProgress, SetMessage, Show, StepProgress..., FinishProgress,
// Destroy. A window still shown when the object goes away is destroyed
// then, so an early return never leaves it on the screen.
#pragma once

#include <cstddef>
#include <string>

#include "channel/pace.h"
#include "platform/clock.h"
#include "ui/dialog.h"

namespace quorvik {

class WaitWindow : public Dialog {
 public:
  static constexpr int kRange = 200;
  static constexpr int kStep = 20;
  static constexpr std::uint32_t kStepPauseMs = 200;
  static constexpr int kFinishSteps = 6;

  WaitWindow(Desktop& desktop, Clock& clock, Pace pace = Pace::kFixed);
  ~WaitWindow() override;

  void ResetProgress();
  void SetMessage(const std::string& text);
  void Show();
  void StepProgress();
  void FinishProgress();
  // The bar at `done` of `total` parts of a long read, with no pause: the
  // read's own exchanges take the time.
  void ShowProgress(std::size_t done, std::size_t total);
  // The bar at `done` of `total` of the way from position `from` to `to`,
  // with no pause: a wait that takes its own time (the router's restart).
  void ShowProgressBetween(int from, int to, std::uint32_t done, std::uint32_t total);
  void Destroy();

  Pace pace() const { return pace_; }
  void SetPace(Pace pace) { pace_ = pace; }

  int position() const;
  const std::string& message() const;
  // Shows the message and the bar as they stand now.
  void Repaint();
  bool visible() const { return shown_; }

  void EscapePressed() override {}
  void CloseBoxClicked() override {}
  void EnterPressed() override {}

 private:
  Clock& clock_;
  Pace pace_;
  int step_ = kStep;
  bool shown_ = false;
};

}  // namespace quorvik
