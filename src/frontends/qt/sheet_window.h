// SheetWindow: the sheet's window: one tab per page (tab text = the page
// form's caption), a "Menu" button holding the sheet's window-menu entries
// (on Linux desktops the title-bar menu belongs to the window manager, so
// the entries live in a menu the user can see), and the OK/Close and Cancel
// buttons (Sheet::okText, Sheet::cancelEnabled; Cancel is hidden while it
// cannot be used).
//
// Every entry goes through the UiGate: a tab change is SetActivePage (the
// old page leaves first), the Close button Sheet::Close, Cancel
// Sheet::Cancel, a menu entry RunMenuCommand with its command value. Escape
// is Cancel while Cancel is enabled and nothing after; Enter presses the
// focused push button, or else goes to the active page (its default
// button, if it has one). The close box is Cancel
// while Cancel is enabled and Close after, so the configuration save on
// close is never skipped. Nothing here closes the window: the desktop does
// once the sheet has ended.
//
// While a tab change runs (a page's first read, a page's refresh on
// activation), the status line beside the buttons says "Reading from the
// router...", so the page's still-empty fields are not taken for the
// router's values.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace quorvik {

class FormRenderer;
class Sheet;
class UiGate;

class SheetWindow : public QDialog {
 public:
  SheetWindow(Sheet& sheet, UiGate& gate);

  Sheet& sheet() const { return sheet_; }
  void Sync();

  FormRenderer& page(int index) const { return *pages_.at(index); }
  QTabWidget* tabs() const { return tabs_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QToolButton* menuButton() const { return menuButton_; }
  QMenu* menu() const { return menu_; }
  QLabel* status() const { return status_; }
  static constexpr const char* kReadingText = "Reading from the router...";

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Sheet& sheet_;
  UiGate& gate_;
  QTabWidget* tabs_;
  std::vector<FormRenderer*> pages_;
  QToolButton* menuButton_;
  QMenu* menu_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QLabel* status_;
  bool syncing_ = false;
};

}  // namespace quorvik
