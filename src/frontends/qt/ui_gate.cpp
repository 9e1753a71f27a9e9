#include "frontends/qt/ui_gate.h"

#include <QCoreApplication>
#include <QEventLoop>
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
  if (after_) after_();
}

void QtWaitHook::DuringWait() {
  if (!gate_.busy()) return;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quorvik
