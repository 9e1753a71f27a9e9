// The masking Desktop: boxes and questions reach the front end masked,
// those shown by a dialog run through it too; the rest passes as it is.
#include "ui/masking_desktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/testing/recording_desktop.h"

namespace quorvik {
namespace {

using ::testing::ElementsAre;

std::string HidePw(std::string_view text) {
  std::string out(text);
  for (std::size_t at = out.find("pw"); at != std::string::npos; at = out.find("pw", at)) {
    out.replace(at, 2, "********");
  }
  return out;
}

TEST(MaskingDesktopTest, BoxesAndQuestionsReachTheFrontEndMasked) {
  RecordingDesktop front;
  MaskingDesktop masking(front);
  masking.MessageBox("before pw", "Error");  // no masker yet
  masking.SetMasker(HidePw);
  masking.MessageBox("the line \"welogin u pw\"", "Error pw");
  front.answers = {true};
  EXPECT_TRUE(masking.AskYesNo("send pw?", "Warning"));

  // A dialog shows its boxes through the desktop it was made with.
  Dialog dialog(masking, Form::Parse("form D \"Dialog\"\nbutton ok \"OK\" row=0 col=0\n"));
  front.OnModal("D", [](Dialog& d) {
    d.desktop().MessageBox("inside pw", "Error");
    d.Close(kOk);
  });
  EXPECT_EQ(masking.RunModal(dialog), kOk);
  EXPECT_THAT(front.log, ElementsAre("box Error: before pw",
                                     "box Error ********: the line "
                                     "\"welogin u ********\"",
                                     "ask Warning: send ********? -> yes", "dialog Dialog",
                                     "box Error: inside ********", "end Dialog"));
}

}  // namespace
}  // namespace quorvik
