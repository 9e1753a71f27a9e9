// The screenshot tour's walk through the program's windows (screenshots.h
// tells the tour): the Tour reacts to every window the desktop shows, saves
// its picture and moves on. Internal to screenshots.cpp and its parts:
// screenshot_tour.cpp (modal dialogs, boxes, menus, the count of shots) and
// screenshot_pages.cpp (the pages of the sheet, the chart, the router gone).
#pragma once

#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <set>
#include <string>

#include "frontends/qt/qt_desktop.h"
#include "platform/clock.h"
#include "sim/sim_network.h"
#include "sim/sim_router.h"
#include "ui/dialog.h"

namespace quorvik {

class MonitorPage;
namespace shots {

inline constexpr char kPassword[] = "admin";

// The window's picture under a plain title bar: icon, caption and, when the
// window has one, the close button. (A person's window manager draws its
// own, so the pictures look alike on every machine.)
QImage Framed(QWidget& window);
// A caption as a file name: lower case, one "_" for every run of other signs.
QString FileName(const std::string& caption);
// The mouse pointer as the window shows it at this moment, drawn with its
// tip at `tip` (an offscreen picture has none of its own): the arrow, or,
// while the console waits for the router, the arrow with the busy mark.
void DrawPointer(QImage& image, QPoint tip);
// Clicks button `id` of the dialog's window, or ends the dialog as Cancel
// when it shows none.
void Click(QtDesktop& desktop, Dialog& dialog, const char* id);
class Tour {
 public:
  Tour(QtDesktop& desktop, const QDir& dir, sim::SimRouter& router, sim::SimNetwork& network,
       HookedClock& waits)
      : desktop_(desktop), dir_(dir), router_(router), network_(network), waits_(waits) {}

  void OnShown(const QtDesktop::Shown& shown);

  // A change's preview, shot under the name the tour gave it, then
  // cancelled: the tour only looks.
  void Commands(QWidget& window);
  void TriggerMenu(const char* text);

  // The Menu open, its preview entry checked.
  void MenuShot();

  // The LAN exit notice and the bare templates, outside the app's run.
  void Extras();
  int Finish() const;

 private:
  void Later(std::function<void()> step, int ms = 0) { QTimer::singleShot(ms, &context_, step); }

  void Save(QWidget& window, const QString& name) { SaveImage(Framed(window), name); }

  void SaveImage(const QImage& image, const QString& name);
  void Modal(Dialog& dialog, QWidget& window);

  // First with the router refusing (the Possible Errors notice), then with
  // a wrong password (a box with its explanation; the password is left
  // selected for typing again), then for real.
  void Login(Dialog& dialog);

  // The window over the sheet as PlaceOnScreen puts them on a small screen.
  void SaveOnSmallScreen(QWidget& window, const QString& name);
  void Box(QWidget& window, const char* name, QMessageBox::StandardButton press);
  void Repainted(Dialog& dialog, QWidget& window);
  void WalkPages(Sheet& sheet);
  void NextPage(Sheet& sheet, int index);

  // A route typed in and Add pressed: its one line in the preview.
  void RouteAddPreview(Page& page, int index);

  // The sheet made larger: the Route Table's list takes the room.
  void Resized(Sheet& sheet);

  // The Line Configuration page as read, then in each encapsulation, then
  // its Inbound dialog.
  void LinePageRig(Sheet& sheet, int index, int protocol);

  // The monitoring page refreshes every three seconds: a few refreshes give
  // the history chart something to draw.
  void WaitForHistory(Sheet& sheet, int index, MonitorPage& monitor);
  void WaitForLink(Sheet& sheet, int index, MonitorPage& monitor, const std::string& state);

  // A timer refresh in progress (the window takes input; the pointer is
  // the normal one), then one that finds the router gone, and "Read again"
  // once it is back.
  void RefreshShots(Sheet& sheet, int index, MonitorPage& monitor);

  // The router stops answering after its next command line, and takes no
  // login; or it is back.
  void RouterGone(bool gone);
  void ClickButton(int index, const char* id);
  void Chart(QWidget& window);

  // The changes made (the DSL page's retrain) cannot be saved: Close asks,
  // and No keeps the sheet open. With the router back, a page that logs in
  // afresh (the Route Table) brings the connection back for the menu.
  void CloseWithTheRouterGone(Sheet& sheet);

  // The menu as it drops from its button, then its entries: the About box,
  // the discard question (answered No), and last the factory-default run,
  // which ends the sheet.
  void Menu(Sheet& sheet);
  // A snapshot that holds only a Route Table with one route: the restore's
  // preview (shot, then cancelled) lists the lines that would make the
  // router's table that one.
  void RestoreSnapshot(const std::function<void()>& open);
  QTemporaryDir scratch_;
  QString restoreFile_;
  QString previewShot_;
  QtDesktop& desktop_;
  QDir dir_;
  sim::SimRouter& router_;
  sim::SimNetwork& network_;
  HookedClock& waits_;
  QObject context_;
  QString formShot_;
  std::set<std::string> saved_;
  bool unexpected_ = false;
};
}  // namespace shots
}  // namespace quorvik
