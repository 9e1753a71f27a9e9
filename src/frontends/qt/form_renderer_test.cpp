// The renderer against real windows of the Qt desktop: every template
// renders with its exact texts; typed input lands in the controls; what a
// handler changes in the controls shows in the widgets once it returns.
#include "frontends/qt/form_renderer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "frontends/qt/artwork.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "ui/dialog.h"

namespace quorvik {
namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Shows `dialog` modally and runs `steps` on its window once it is up; the
// dialog is ended afterwards if the steps left it open.
void WithWindow(QtDesktop& desktop, Dialog& dialog, const std::function<void(FormWindow&)>& steps) {
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind != QtDesktop::WindowKind::kModal || shown.dialog != &dialog) return;
    steps(*desktop.WindowOf(dialog));
    if (!dialog.ended()) desktop.gate().Run([&] { dialog.Close(kCancel); });
  });
  desktop.RunModal(dialog);
  desktop.SetShownObserver(nullptr);
}

TEST(FormRendererTest, EveryTemplateRendersWithItsExactTexts) {
  QtDesktop desktop;
  for (const std::string& name : FormTemplateNames()) {
    SCOPED_TRACE(name);
    Dialog dialog(desktop, Form::Load(name));
    WithWindow(desktop, dialog, [&](FormWindow& window) {
      EXPECT_EQ(window.windowTitle(), Q(dialog.form().caption()));
      EXPECT_FALSE(window.grab().isNull());
      const FormRenderer& r = window.renderer();
      for (const Control& c : dialog.form().controls()) {
        SCOPED_TRACE(c.id);
        QWidget* w = r.WidgetOf(c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isEnabled(), c.enabled);
        switch (c.kind) {
          case ControlKind::kButton:
          case ControlKind::kCheck:
          case ControlKind::kRadio:
            EXPECT_EQ(static_cast<QAbstractButton*>(w)->text(), Q(c.label));
            break;
          case ControlKind::kText:
            EXPECT_EQ(static_cast<QLabel*>(w)->text(), Q(c.text));
            break;
          case ControlKind::kList: {
            auto* header = static_cast<QTreeWidget*>(w)->headerItem();
            ASSERT_EQ(header->columnCount(), int(c.columns.size()));
            for (int i = 0; i < header->columnCount(); ++i)
              EXPECT_EQ(header->text(i), Q(c.columns[i]));
            [[fallthrough]];
          }
          case ControlKind::kEdit:
          case ControlKind::kAddress:
            if (!c.label.empty()) {
              ASSERT_NE(r.LabelOf(c.id), nullptr);
              EXPECT_EQ(r.LabelOf(c.id)->text(), Q(c.label));
            }
            break;
          case ControlKind::kPicture: {
            auto* picture = dynamic_cast<ArtworkView*>(w);
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->valid()) << c.picture;
            break;
          }
          case ControlKind::kProgress:
            break;
        }
      }
      for (const GroupBox& g : dialog.form().groups()) {
        bool found = false;
        for (QGroupBox* box : window.findChildren<QGroupBox*>())
          found |= box->title() == Q(g.caption);
        EXPECT_TRUE(found) << g.caption;
      }
    });
  }
}

constexpr char kProbeForm[] = R"(form PROBE "Probe"
group box "Box" row=0 col=0 colspan=2
edit port "Port:" group=box row=0 col=0 digits maxlength=5
edit secret "Secret:" group=box row=1 col=0 masked
address lan "LAN IP:" group=box row=2 col=0
radio a "A" row=1 col=0 radiogroup=ab
radio b "B" row=1 col=1 radiogroup=ab
check nat "NAT" row=2 col=0
list rows "Rows" row=3 col=0 columns="One|Two" multi labelabove
progress bar "" row=5 col=0 max=200
text status "idle" row=6 col=0
edit note "Note:" row=7 col=0 readonly
button apply "Apply" row=8 col=0 default
)";

class ProbeTest : public ::testing::Test {
 protected:
  template <class W>
  W* Widget(FormWindow& window, const char* id) {
    auto* w = qobject_cast<W*>(window.renderer().WidgetOf(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }

  QtDesktop desktop;
  Dialog dialog{desktop, Form::Parse(kProbeForm)};
  Form& form = dialog.form();
};

TEST_F(ProbeTest, TypedTextLandsInItsControlAtOnce) {
  std::vector<std::string> seen;
  form["port"].onChange = [&] { seen.push_back(form["port"].text); };
  WithWindow(desktop, dialog, [&](FormWindow& window) {
    QTest::keyClicks(Widget<QLineEdit>(window, "port"), "8a0.8");
    QTest::keyClicks(Widget<QLineEdit>(window, "secret"), "pw");
    QTest::keyClicks(window.renderer().AddressBox("lan", 1), "16x8");
    QTest::keyClicks(window.renderer().AddressBox("lan", 3), "1");
    EXPECT_EQ(Widget<QLineEdit>(window, "secret")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Widget<QLineEdit>(window, "port")->maxLength(), 5);
  });
  // Digits only: the letters and the dot never arrive.
  EXPECT_EQ(seen, (std::vector<std::string>{"8", "80", "808"}));
  EXPECT_EQ(form["port"].text, "808");
  EXPECT_EQ(form["secret"].text, "pw");
  EXPECT_EQ(form["lan"].boxes, (std::array<std::string, 4>{"", "168", "", "1"}));
}

TEST_F(ProbeTest, WhatAHandlerChangesShowsWhenItReturns) {
  form["rows"].rows = {{"r0", "x"}};
  form["apply"].onClick = [&] {
    form["status"].text = "busy";
    form["nat"].checked = true;
    form.SelectRadio("b");
    form["rows"].rows = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    form["rows"].selected = {0, 2};
    form["bar"].pos = 120;
    form["port"].text = "23";
    form["port"].enabled = false;
    form["lan"].boxes = {"10", "0", "0", "138"};
    form["note"].flags.hidden = true;
  };
  WithWindow(desktop, dialog, [&](FormWindow& window) {
    QTest::mouseClick(Widget<QPushButton>(window, "apply"), Qt::LeftButton);
    EXPECT_EQ(Widget<QLabel>(window, "status")->text(), "busy");
    EXPECT_TRUE(Widget<QCheckBox>(window, "nat")->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(window, "a")->isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(window, "b")->isChecked());
    auto* list = Widget<QTreeWidget>(window, "rows");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(1), "3");
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_FALSE(list->topLevelItem(1)->isSelected());
    EXPECT_TRUE(list->topLevelItem(2)->isSelected());
    EXPECT_EQ(Widget<QProgressBar>(window, "bar")->value(), 120);
    EXPECT_EQ(Widget<QProgressBar>(window, "bar")->maximum(), 200);
    EXPECT_EQ(Widget<QLineEdit>(window, "port")->text(), "23");
    EXPECT_FALSE(Widget<QLineEdit>(window, "port")->isEnabled());
    EXPECT_FALSE(window.renderer().LabelOf("port")->isEnabled());
    EXPECT_EQ(window.renderer().AddressBox("lan", 3)->text(), "138");
    EXPECT_TRUE(Widget<QLineEdit>(window, "note")->isHidden());
    EXPECT_TRUE(window.renderer().LabelOf("note")->isHidden());
  });
}

TEST_F(ProbeTest, ClicksGoThroughTheFormModel) {
  int natClicks = 0;
  form["nat"].onClick = [&] { ++natClicks; };
  std::vector<std::set<int>> selections;
  form["rows"].rows = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
  form["rows"].onChange = [&] { selections.push_back(form["rows"].selected); };
  WithWindow(desktop, dialog, [&](FormWindow& window) {
    auto* a = Widget<QRadioButton>(window, "a");
    auto* b = Widget<QRadioButton>(window, "b");
    a->click();
    b->click();
    // A checked radio button clicked again stays checked, as on the desktop.
    b->click();
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    Widget<QCheckBox>(window, "nat")->click();
    Widget<QCheckBox>(window, "nat")->click();
    auto* list = Widget<QTreeWidget>(window, "rows");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
  });
  EXPECT_FALSE(form["a"].checked);
  EXPECT_TRUE(form["b"].checked);
  EXPECT_EQ(natClicks, 2);
  EXPECT_FALSE(form["nat"].checked);
  EXPECT_EQ(selections, (std::vector<std::set<int>>{{1}, {1, 2}}));
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// Groups side by side and one above the other keep their columns in line:
// on the DSL Monitoring page Downstream and UpStream are equally wide, and
// ATM Data's values and units stand under Downstream's.
TEST(FormRendererTest, GroupsInARowOrColumnShareTheirWidths) {
  QtDesktop desktop;
  Dialog dialog(desktop, Form::Load("MonitorPage"));
  WithWindow(desktop, dialog, [&](FormWindow& window) {
    const FormRenderer& r = window.renderer();
    const auto right = [&](const char* id) {
      QWidget* w = r.WidgetOf(id);
      return w->mapTo(&window, QPoint(w->width(), 0)).x();
    };
    const auto left = [&](const char* id) { return r.WidgetOf(id)->mapTo(&window, QPoint()).x(); };
    EXPECT_EQ(r.GroupBoxOf("downstream")->width(), r.GroupBoxOf("upstream")->width());
    EXPECT_EQ(r.GroupBoxOf("downstream")->width(), r.GroupBoxOf("atmData")->width());
    EXPECT_EQ(left("downRateFast"), left("txPackets"));
    EXPECT_EQ(right("downRateFast"), right("txPackets"));
    EXPECT_EQ(left("downRateFastUnit"), left("txPacketsUnit"));
    EXPECT_EQ(r.WidgetOf("downRateFast")->width(), r.WidgetOf("upRateFast")->width());
  });
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// A window whose form holds a list can be made larger, and the list takes
// the room: the Route Table, SNMP and Inbound lists hold many rows.
TEST(FormRendererTest, AListGrowsWithItsWindow) {
  QtDesktop desktop;
  for (const char* name : {"InboundDialog", "RoutePage", "SnmpPage", "MultiPvcDialog"}) {
    SCOPED_TRACE(name);
    Dialog dialog(desktop, Form::Load(name));
    WithWindow(desktop, dialog, [&](FormWindow& window) {
      QWidget* list = nullptr;
      for (const Control& c : dialog.form().controls()) {
        if (c.kind == ControlKind::kList) list = window.renderer().WidgetOf(c.id);
      }
      ASSERT_NE(list, nullptr);
      QCoreApplication::processEvents();
      const QSize before = list->size();
      window.resize(window.size() + QSize(300, 200));
      QTest::qWait(20);
      window.renderer().layout()->activate();
      EXPECT_GE(list->width(), before.width() + 250);
      EXPECT_GE(list->height(), before.height() + 150);
    });
  }
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// A radio group is one Tab stop, its selected button (its first usable one
// while none is selected), and the arrow keys select through its usable
// buttons, round the end, as clicks do.
TEST(FormRendererTest, RadioGroupsAreOneTabStopAndArrowsSelect) {
  constexpr char kForm[] = R"(form R "Radios"
group protocol "Protocol" row=0 col=0
radio bridged "Bridged" group=protocol row=0 col=0
radio routed "Routed" group=protocol row=1 col=0 disabled
radio ipoa "IPoA" group=protocol row=2 col=0
radio pppoe "PPPoE" group=protocol row=3 col=0
check nat "NAT" row=1 col=0
radio llc "LLC" row=2 col=0 radiogroup=framing
radio vcmux "VC MUX" row=3 col=0 radiogroup=framing
)";
  QtDesktop desktop;
  Dialog dialog(desktop, Form::Parse(kForm));
  Form& form = dialog.form();
  form.SelectRadio("vcmux");
  std::vector<std::string> clicks;
  for (const char* id : {"bridged", "ipoa", "pppoe", "llc", "vcmux"}) {
    form[id].onClick = [&clicks, id] { clicks.push_back(id); };
  }
  std::vector<std::string> tabbed, stepped;
  WithWindow(desktop, dialog, [&](FormWindow& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const FormRenderer& r = window.renderer();
    const auto focused = [&] {
      for (const Control& c : form.controls()) {
        if (r.WidgetOf(c.id) == window.focusWidget()) return c.id;
      }
      return std::string("?");
    };
    r.WidgetOf("bridged")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
      tabbed.push_back(focused());
    }
    r.WidgetOf("bridged")->setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
      QTest::keyClick(window.focusWidget(), key);
      stepped.push_back(focused());
    }
    // The group's stop follows its selection.
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(window.focusWidget(), Qt::Key_Backtab);
    stepped.push_back(focused());
  });
  // Bridged, then the check box, then the framing group at its selected
  // button, then round to the protocol group.
  EXPECT_EQ(tabbed, (std::vector<std::string>{"nat", "vcmux", "bridged"}));
  // Routed is disabled: skipped.
  EXPECT_EQ(stepped,
            (std::vector<std::string>{"ipoa", "pppoe", "bridged", "pppoe", "ipoa", "ipoa"}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"ipoa", "pppoe", "bridged", "pppoe", "ipoa"}));
  EXPECT_TRUE(form["ipoa"].checked);
  EXPECT_FALSE(form["pppoe"].checked);
  EXPECT_TRUE(form["vcmux"].checked);
}

}  // namespace
}  // namespace quorvik

namespace quorvik {
namespace {

// About's "Update" is disabled and does nothing: it is not shown, while a
// disabled button with a handler is. Static texts (the demo's password on
// the Log In dialog) can be selected and copied.
TEST(FormRendererTest, IdleButtonsAreHiddenAndTextsCanBeSelected) {
  QtDesktop desktop;
  Dialog about(desktop, Form::Load("AboutBox"));
  about.form()["ok"].onClick = [&] { about.Close(kOk); };
  WithWindow(desktop, about, [&](FormWindow& window) {
    const FormRenderer& r = window.renderer();
    EXPECT_TRUE(r.WidgetOf("update")->isHidden());
    EXPECT_FALSE(r.WidgetOf("ok")->isHidden());
    about.form()["ok"].enabled = false;
    desktop.SyncAll();
    EXPECT_FALSE(r.WidgetOf("ok")->isHidden());
  });
  Dialog login(desktop, Form::Load("LoginDialog"));
  login.form()["hint"].text = "Demo router password: s3cret";
  login.form()["hint"].flags.hidden = false;
  WithWindow(desktop, login, [&](FormWindow& window) {
    auto* hint = qobject_cast<QLabel*>(window.renderer().WidgetOf("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->textInteractionFlags() & Qt::TextSelectableByMouse);
    hint->setSelection(22, 6);
    EXPECT_EQ(hint->selectedText(), "s3cret");
  });
}

}  // namespace
}  // namespace quorvik
