// What each kind of box looks like in the Qt window: its icon from the
// caption, and the plain line under the terse texts the console keeps.
#include "frontends/qt/box_explanation.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

TEST(BoxExplanationTest, IconAndExplanationOfEachKindOfBox) {
  struct Case {
    const char* text;
    const char* caption;
    bool question;
    const char* detail;
    BoxIcon icon;
    const char* explanation;
  };
  const Case cases[] = {
      {"Unable to receive message from modem for login via Telnet", "Error", false, "",
       BoxIcon::kError,
       "The router refused the password, or it does not offer a Telnet login on this address."},
      {"Winsock connection is not created", "Error", false, "", BoxIcon::kError,
       "The console is not connected to the router; log in again."},
      {"Send And Return FAILED", "SEND ERROR", false, "", BoxIcon::kError,
       "The command could not be sent: the connection to the router is broken; log in again."},
      // The channel shows the command line that timed out, as it was sent.
      {"ip nat\n", "Error", false, "", BoxIcon::kError,
       "The router did not answer this command within its time limit."},
      {"bsp mode\r\n", "Error", false, "", BoxIcon::kError,
       "The router did not answer this command within its time limit."},
      {"@close\r\n", "Error", false, "", BoxIcon::kError,
       "The router did not answer this command within its time limit."},
      // Page messages say what is wrong already.
      {"Please set VPI.", "Error", false, "", BoxIcon::kError, ""},
      {"Error in Wan IP1 address.", "Error", false, "", BoxIcon::kError, ""},
      {"Please set\nVPI.\n", "Error", false, "", BoxIcon::kError, ""},
      {"Unable to find configuration file\n", "Quorvik", false, "/home/ann/default.dat",
       BoxIcon::kError,
       "Quorvik looked for the file of factory settings at:\n/home/ann/default.dat"},
      {"Maximum Multiple PVC limit is 8,you cannot add anymore.", "Limit", false, "",
       BoxIcon::kInformation, ""},
      {"Configuration Successful", "Complete", false, "", BoxIcon::kInformation, ""},
      {"Do you want to load default factory settings?", "Help", true, "", BoxIcon::kQuestion, ""},
      {"Sure?", "Warning", true, "", BoxIcon::kWarning, ""},
      {"Sure?", "Warning", false, "", BoxIcon::kWarning, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + ": " + c.text);
    const BoxLook look = LookOfBox(c.text, c.caption, c.question, c.detail);
    EXPECT_EQ(look.icon, c.icon);
    EXPECT_EQ(look.explanation, c.explanation);
  }
}

}  // namespace
}  // namespace quorvik
