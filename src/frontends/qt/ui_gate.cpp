#include "frontends/qt/ui_gate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <utility>

namespace quorvik {

namespace {

// The person's own acts: what a background entry holds. Whatever window
// system or test sends them, they arrive through the application's event
// filters first (a window's QWindow, or the widget a test aims at).
bool IsPersonsAct(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
      return event.spontaneous();
    // A shortcut is taken from a key before the key reaches any window; the
    // console's code never closes a window during a refresh, so every close
    // request is the person's (the close box, a window manager's or a
    // test's).
    case QEvent::Shortcut:
    case QEvent::Close:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

// The widget an act goes to, or any of its parents, is marked as taking
// input that changes the form alone.
bool IsLocalWidget(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget->property(UiGate::kLocalInputProperty).toBool()) return true;
    if (widget->isWindow()) break;
  }
  return false;
}

// Input that does not need the router: typing, pointing, selecting in a
// widget that only changes the form. A window's own event (the window
// system's, before Qt hands it to a widget) is judged by the widget it
// goes to.
bool NeedsNoRouter(QObject* watched, const QEvent& event) {
  QWidget* target = qobject_cast<QWidget*>(watched);
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
      }
      if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
          key.key() == Qt::Key_Escape) {
        return false;
      }
      if (!target) target = QApplication::focusWidget();
      return IsLocalWidget(target);
    }
    case QEvent::InputMethod:
      return IsLocalWidget(target ? target : QApplication::focusWidget());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
      if (!target) {
        // The window system's event, aimed at a window: the widget under
        // the pointer in it.
        const auto& pointer = static_cast<const QSinglePointEvent&>(event);
        if (auto* window = qobject_cast<QWindow*>(watched)) {
          for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != window) continue;
            target = top->childAt(pointer.position().toPoint());
            if (!target) target = top;
            break;
          }
        }
      }
      return IsLocalWidget(target);
    }
    default:
      return false;
  }
}

}  // namespace

// The application's event filter while a background entry runs.
class UiGate::InputHold : public QObject {
 public:
  explicit InputHold(UiGate& gate) : gate_(gate) {}

  void Start() {
    if (!installed_ && qApp) qApp->installEventFilter(this);
    installed_ = true;
  }
  void Stop() {
    if (installed_ && qApp) qApp->removeEventFilter(this);
    installed_ = false;
  }

  // Each held event goes to the object it was aimed at, as Qt would have
  // sent it (a copy keeps its spontaneity, so focus and the rest follow).
  void Deliver() {
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held) {
      if (h.target) QCoreApplication::instance()->notify(h.target, h.event.get());
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!gate_.inBackground() || !IsPersonsAct(*event)) return false;
    if (NeedsNoRouter(watched, *event)) return false;
    held_.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
    gate_.cancel_ = true;
    return true;
  }

 private:
  struct Held {
    QPointer<QObject> target;
    std::unique_ptr<QEvent> event;
  };
  UiGate& gate_;
  bool installed_ = false;
  std::vector<Held> held_;
};

UiGate::UiGate() : hold_(std::make_unique<InputHold>(*this)) {}

UiGate::~UiGate() {
  hold_->Stop();
}

int UiGate::PersonLevel() const {
  for (auto it = marks_.rbegin(); it != marks_.rend(); ++it) {
    if (!it->background) return it->depth;
  }
  return 0;
}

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
  if (depth_ <= PersonLevel()) ClearBusyCursor();
  if (after_) after_();
}

bool UiGate::RunBackground(const std::function<void()>& handler) {
  // Only the outermost background entry holds and hands on the input; one
  // begun inside it (there is none today) runs as a part of it.
  const bool nested =
      std::any_of(marks_.begin(), marks_.end(), [](const Mark& m) { return m.background; });
  marks_.push_back({depth_, true});
  if (!nested) {
    cancel_ = false;
    hold_->Start();
  }
  Run(handler);
  marks_.pop_back();
  if (nested) return false;
  hold_->Stop();
  const bool cut = cancel_;
  cancel_ = false;
  hold_->Deliver();
  return cut;
}

UiGate::PersonWait::PersonWait(UiGate& gate) : gate_(gate) {
  gate_.marks_.push_back({gate_.depth_, false});
  gate_.ClearBusyCursor();
}

UiGate::PersonWait::~PersonWait() {
  gate_.marks_.pop_back();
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
  if (gate_.inBackground()) {
    // The person's input reaches the gate's hold, which keeps it for later.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  gate_.ShowBusyCursor();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quorvik
