// The four address boxes as a person types into them: keys go to whichever
// box has the focus, as they do on the screen, and what the boxes end up
// holding must be in the address control.
#include "frontends/qt/address_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <array>
#include <string>

#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

using Boxes = std::array<std::string, 4>;

constexpr char kForm[] = R"(form A "Address"
address lan "LAN IP:" row=0 col=0
edit other "Other:" row=1 col=0
)";

// Keys in `typed`: characters as typed; '\b' Backspace, '<' Left, '>'
// Right, '^' Ctrl+V (with `clipboard`), '#' Paste in the box's context menu.
struct Case {
  const char* name;
  Boxes before;
  int start;  // the box that has the focus first
  const char* typed;
  const char* clipboard;
  Boxes after;
  int focus;  // the box that has the focus at the end
};

void Type(FormWindow& window, const char* typed) {
  for (const char* k = typed; *k; ++k) {
    QWidget* target = window.focusWidget();
    ASSERT_NE(target, nullptr);
    switch (*k) {
      case '\b':
        QTest::keyClick(target, Qt::Key_Backspace);
        break;
      case '<':
        QTest::keyClick(target, Qt::Key_Left);
        break;
      case '>':
        QTest::keyClick(target, Qt::Key_Right);
        break;
      case '^':
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        break;
      case '#': {
        bool pasted = false;
        QTimer::singleShot(0, target, [&pasted] {
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (!menu) return;
          for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("&Paste"))) {
              action->trigger();
              pasted = true;
            }
          }
          menu->close();
        });
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2),
                               target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &menu);
        EXPECT_TRUE(pasted);
        break;
      }
      default:
        QTest::keyClick(target, *k);
    }
  }
}

TEST(AddressBoxesTest, TypingAndPastingFillTheBoxesAsAddressBoxesDo) {
  const Case cases[] = {
      {"dots move on", {}, 0, "10.2.0.0", "", {"10", "2", "0", "0"}, 3},
      {"three digits move on, the dot after them is theirs",
       {},
       0,
       "192.168.1.50",
       "",
       {"192", "168", "1", "50"},
       3},
      {"over 255 is refused as typed", {}, 0, "256", "", {"25", "", "", ""}, 0},
      {"a dot in an empty box stays", {}, 0, ".7", "", {"7", "", "", ""}, 0},
      {"typing over a box moved to replaces it",
       {"1", "2", "3", "4"},
       0,
       "1.9",
       "",
       {"11", "9", "3", "4"},
       1},
      {"Backspace in an empty box moves back",
       {"10", "", "", ""},
       1,
       "\b\b3",
       "",
       {"13", "", "", ""},
       0},
      {"the arrows cross the boxes",
       {"10", "20", "", ""},
       1,
       "<<<\b>1",
       "",
       {"1", "120", "", ""},
       1},
      {"a pasted address fills all four from any box",
       {"1", "2", "3", "4"},
       2,
       "^",
       "192.168.1.50",
       {"192", "168", "1", "50"},
       3},
      {"the context menu's Paste takes an address too",
       {},
       1,
       "#",
       "10.0.0.138",
       {"10", "0", "0", "138"},
       3},
      {"a pasted part of one fills from the box on",
       {"10", "", "", ""},
       1,
       "^",
       " 0.7 ",
       {"10", "0", "7", ""},
       2},
      {"a paste with a value over 255 changes nothing",
       {"1", "2", "3", "4"},
       0,
       "^",
       "10.0.0.300",
       {"1", "2", "3", "4"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtDesktop desktop;
    Dialog dialog(desktop, Form::Parse(kForm));
    Control& lan = dialog.form()["lan"];
    lan.boxes = c.before;
    std::vector<Boxes> seen;
    lan.onChange = [&] { seen.push_back(lan.boxes); };
    QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    int focus = -1;
    desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
      auto& window = *static_cast<FormWindow*>(shown.window);
      window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      window.renderer().AddressBox("lan", c.start)->setFocus(Qt::OtherFocusReason);
      Type(window, c.typed);
      for (int i = 0; i < 4; ++i) {
        if (window.focusWidget() == window.renderer().AddressBox("lan", i)) focus = i;
      }
      desktop.gate().Run([&] { dialog.Close(kOk); });
    });
    desktop.RunModal(dialog);
    EXPECT_EQ(lan.boxes, c.after);
    EXPECT_EQ(focus, c.focus);
    // The control follows every change at once; a paste is one change.
    if (c.after != c.before) {
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.back(), c.after);
      if (c.typed[0] == '^' || c.typed[0] == '#') {
        EXPECT_EQ(seen.size(), 1u);
      }
    } else {
      EXPECT_TRUE(seen.empty());
    }
  }
}

}  // namespace
}  // namespace quorvik
