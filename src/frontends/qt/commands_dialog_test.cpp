// "Commands to Send": notes and page headings stand apart from the command
// lines by style (a "# " prefix, italics) and stay readable, in a light
// and in a dark palette alike.
#include "frontends/qt/commands_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

namespace quorvik {
namespace {

QPalette Themed(const QColor& base, const QColor& text, const QColor& disabledText) {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  return palette;
}

TEST(CommandsDialogTest, NotesStandApartByStyleAndKeepTheirContrast) {
  CommandPreview preview;
  preview.items = {{CommandPreview::Item::Kind::kNote, "Route Table:"},
                   {CommandPreview::Item::Kind::kCommand, "ip route add lab 10.2.0.0 ...\r\n"},
                   {CommandPreview::Item::Kind::kNote, "log in again"}};
  struct Theme {
    const char* name;
    QPalette palette;
  };
  const Theme themes[] = {
      // The grey that notes once had on white: 1.86:1.
      {"light", Themed(Qt::white, Qt::black, QColor(0xbe, 0xbe, 0xbe))},
      {"dark",
       Themed(QColor(0x1e, 0x1e, 0x1e), QColor(0xe6, 0xe6, 0xe6), QColor(0x50, 0x50, 0x50))},
  };
  for (const Theme& theme : themes) {
    SCOPED_TRACE(theme.name);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(theme.palette);
    {
      CommandsDialog dialog(preview, nullptr);
      QListWidget* list = dialog.list();
      ASSERT_EQ(list->count(), 3);
      const QColor base = list->palette().color(QPalette::Active, QPalette::Base);
      for (int i : {0, 2}) {
        const QListWidgetItem* note = list->item(i);
        EXPECT_TRUE(note->text().startsWith(QStringLiteral("# "))) << note->text().toStdString();
        EXPECT_TRUE(note->font().italic());
        EXPECT_GE(ContrastRatio(note->foreground().color(), base), kNoteMinContrast);
      }
      const QListWidgetItem* command = list->item(1);
      EXPECT_EQ(command->text(), QStringLiteral("ip route add lab 10.2.0.0 ..."));
      EXPECT_FALSE(command->font().italic());
    }
    QApplication::setPalette(before);
  }
  EXPECT_NEAR(ContrastRatio(Qt::white, QColor(0xbe, 0xbe, 0xbe)), 1.86, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 0.01);
}

}  // namespace
}  // namespace quorvik
