// The sheet's page events: first showing, reading the pages again.
#include "ui/dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;

class EventPage : public Page {
 public:
  EventPage(Desktop& desktop, std::string name, std::vector<std::string>& events)
      : Page(desktop, Form::Parse("form P \"" + name + "\"\n")), name_(name), events_(events) {}
  void Opened() override { events_.push_back(name_ + " init"); }
  void Shown() override { events_.push_back(name_ + " active"); }
  void Leaving() override { events_.push_back(name_ + " leaves"); }
  void Closing() override { events_.push_back(name_ + " ok"); }

 private:
  std::string name_;
  std::vector<std::string>& events_;
};

class EventSheet : public Sheet {
 public:
  EventSheet(Desktop& desktop, std::vector<std::string>& events)
      : Sheet(desktop, "S"),
        a_(desktop, "a", events),
        b_(desktop, "b", events),
        c_(desktop, "c", events) {
    AddPage(a_);
    AddPage(b_);
    AddPage(c_);
  }

 private:
  EventPage a_, b_, c_;
};

TEST(Sheet, ReadsTheOpenPageAgainAtOnceAndTheOthersWhenNextShown) {
  RecordingDesktop desktop;
  std::vector<std::string> events;
  EventSheet sheet(desktop, events);
  sheet.Start();
  sheet.SetActivePage(1);
  events.clear();

  sheet.ReadPagesAgain();
  EXPECT_THAT(events, ElementsAre("b leaves", "b init", "b active"));
  events.clear();
  sheet.SetActivePage(0);  // shown before: read again
  sheet.SetActivePage(2);  // never shown: its first showing
  sheet.SetActivePage(0);  // read again once only
  sheet.Close();           // every shown page still runs its OK step
  EXPECT_THAT(events,
              ElementsAre("b leaves", "a init", "a active", "a leaves", "c init", "c active",
                          "c leaves", "a active", "a leaves", "a ok", "b ok", "c ok"));
}

}  // namespace
}  // namespace quorvik
