#include "frontends/qt/ui_gate.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QtGlobal>
#include <exception>

namespace quorvik {

void UiGate::Run(const std::function<void()>& handler) {
  ++depth_;
  try {
    handler();
  } catch (const std::exception& e) {
    qFatal("a handler let an exception escape: %s", e.what());
  } catch (...) {
    qFatal("a handler let an unknown exception escape");
  }
  --depth_;
  const int personLevel = personLevels_.empty() ? 0 : personLevels_.back();
  if (depth_ <= personLevel) ClearBusyCursor();
  if (after_) after_();
}

UiGate::PersonWait::PersonWait(UiGate& gate) : gate_(gate) {
  gate_.personLevels_.push_back(gate_.depth_);
  gate_.ClearBusyCursor();
}

UiGate::PersonWait::~PersonWait() {
  gate_.personLevels_.pop_back();
}

void UiGate::ShowBusyCursor() {
  if (busyCursor_) return;
  busyCursor_ = true;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void UiGate::ClearBusyCursor() {
  if (!busyCursor_) return;
  busyCursor_ = false;
  QGuiApplication::restoreOverrideCursor();
}

void QtWaitHook::DuringWait() {
  if (!gate_.busy()) return;
  gate_.ShowBusyCursor();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quorvik
