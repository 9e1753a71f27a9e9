// The Inbound dialog in the Qt front end, rendered by its generic form
// renderer: the rule list spans the form beside the buttons and its three
// columns fill the list's width; a click on a row and on "Remove" reaches
// the dialog.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "channel/command_channel.h"
#include "channel/testing/fake_connection.h"
#include "dialogs/desktop_reporter.h"
#include "dialogs/line_session_state.h"
#include "dialogs/router_session.h"
#include "dialogs/unsaved_changes.h"
#include "frontends/qt/form_renderer.h"
#include "frontends/qt/form_window.h"
#include "frontends/qt/qt_desktop.h"
#include "lan/inbound_dialog.h"
#include "platform/settings_store.h"

namespace quorvik {
namespace {

TEST(InboundQtTest, TheListFillsItsWidthAndTakesClicks) {
  std::vector<std::string> rules = {"ppp_device 80/tcp 192.168.1.2",
                                    "ppp_device 21/udp 192.168.1.3",
                                    "ppp_device 443/tcp 192.168.1.4"};
  VirtualClock clock;
  FakeNetwork network(clock, [&](const std::string& line) -> std::optional<std::string> {
    if (line == "nat inbound list\r\n") {
      std::string text = "NAT Inbound List";
      for (std::size_t i = 0; i < rules.size(); ++i) {
        text += "\r\n " + std::to_string(i + 1) + " " + rules[i];
      }
      return text;
    }
    if (line == "nat inbound delete 2\r\n") rules.erase(rules.begin() + 1);
    return "";
  });
  QtDesktop desktop;
  DesktopReporter reporter(desktop);
  CommandChannel channel(network, clock, reporter);
  channel.SetRouterAddress("127.0.0.1");
  channel.SetRouterPassword("secret");
  Sheet sheet(desktop, "Quorvik");
  MemorySettingsStore settings;
  UnsavedChanges unsaved;
  LineSessionState session;
  RouterSession router(channel);
  PageContext context{desktop, sheet, router, clock, settings, unsaved, session};
  InboundDialog dialog(context, 4);

  bool checked = false;
  const auto check = [&](FormWindow& window) {
    const FormRenderer& r = window.renderer();
    auto* list = qobject_cast<QTreeWidget*>(r.WidgetOf("rules"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(1), "443/TCP");

    // The list runs from the form's left edge (the labels' column) to the
    // right edge of the Protocol frame, next to the buttons.
    const QWidget* portLabel = r.LabelOf("port");
    const QWidget* protocol = r.WidgetOf("tcp")->parentWidget();
    ASSERT_NE(qobject_cast<const QGroupBox*>(protocol), nullptr);
    const QRect listBox = list->geometry();
    EXPECT_LE(std::abs(listBox.left() - portLabel->geometry().left()), 1);
    EXPECT_LE(std::abs(listBox.right() - protocol->geometry().right()), 1);
    EXPECT_LT(listBox.right(), r.WidgetOf("add")->geometry().left());
    // Its columns fill it: no gap after the last one.
    int columns = 0;
    for (int i = 0; i < list->columnCount(); ++i) columns += list->columnWidth(i);
    EXPECT_GE(columns, list->viewport()->width());
    for (int i = 0; i < list->columnCount(); ++i) EXPECT_GT(list->columnWidth(i), 0) << i;

    // A person selects two rows and presses Remove: the upper one goes.
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    qobject_cast<QPushButton*>(r.WidgetOf("remove"))->click();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "443/TCP");
    EXPECT_TRUE(list->selectedItems().isEmpty());
    checked = true;
    qobject_cast<QPushButton*>(r.WidgetOf("exit"))->click();
  };
  desktop.SetShownObserver([&](const QtDesktop::Shown& shown) {
    if (shown.kind != QtDesktop::WindowKind::kModal || shown.dialog != &dialog) return;
    check(*desktop.WindowOf(dialog));
    // A failed check must not leave the dialog's loop running.
    if (!dialog.ended()) desktop.gate().Run([&] { dialog.Close(kCancel); });
  });
  desktop.RunModal(dialog);
  desktop.SetShownObserver(nullptr);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(dialog.ended());
  EXPECT_TRUE(unsaved);
}

}  // namespace
}  // namespace quorvik
