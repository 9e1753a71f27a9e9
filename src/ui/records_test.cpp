#include "ui/records.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

constexpr const char* kTemplate = R"(form TEST "Test Form"
group wan "WAN Side" row=0 col=0
edit name "Name" row=0 col=0
edit pw "Password" masked row=1 col=0
address ip "IP Address" group=wan row=0 col=0
check nat "NAT" group=wan row=1 col=0
radio ppp "PPPoE" group=wan row=2 col=0
radio ipoa "IPoA" group=wan row=3 col=0 disabled
list pvcs "PVCs" columns="VPI|VCI" row=2 col=0
text note "A note" row=3 col=0
text secret "Hidden" hidden row=4 col=0
progress bar "" row=5 col=0 max=200
picture logo "" picture=logo row=6 col=0
button ok "OK" default row=7 col=0
)";

TEST(ShowRecordsTest, PrintsEveryVisibleControlInFormOrder) {
  Form form = Form::Parse(kTemplate);
  form["name"].text = "a\tb\\";
  form["pw"].text =
      "s\xc3\xa9"
      "cret";  // six characters, seven bytes
  form["ip"].boxes = {"192", "168", "", "1"};
  form["nat"].checked = true;
  form.SelectRadio("ipoa");
  form["pvcs"].rows = {{"0", "35"}, {"8", "\x01"}};
  form["pvcs"].selected = {1};
  form["bar"].pos = 37;
  form["ok"].enabled = false;

  const std::vector<std::string> expected{
      "form Test Form",
      "Name\tedit\tenabled\ta\\tb\\\\",
      "Password\tedit\tenabled\t******",
      "WAN Side/IP Address#1\tedit\tenabled\t192",
      "WAN Side/IP Address#2\tedit\tenabled\t168",
      "WAN Side/IP Address#3\tedit\tenabled\t",
      "WAN Side/IP Address#4\tedit\tenabled\t1",
      "WAN Side/NAT\tcheck\tenabled\ton",
      "WAN Side/PPPoE\tradio\tenabled\toff",
      "WAN Side/IPoA\tradio\tdisabled\ton",
      "PVCs\tlist\tenabled\trows=2",
      "\trow 0\t0 | 35",
      "\trow 1*\t8 | \\x01",
      "A note\ttext\tenabled\tA note",
      "\tprogress\tenabled\t37/200",
      "\tpicture\tenabled\t",
      "OK\tbutton\tdisabled\t",
  };
  EXPECT_EQ(ShowRecords(form), expected);
}

TEST(ShowRecordsTest, EmptyListPrintsNoRows) {
  Form form = Form::Parse("form T \"T\"\nlist l \"L\" columns=\"A\" row=0 col=0\n");
  EXPECT_EQ(ShowRecords(form), (std::vector<std::string>{"form T", "L\tlist\tenabled\trows=0"}));
}

TEST(RecordsTest, OneLineRecords) {
  Form form = Form::Parse(kTemplate);
  form["bar"].pos = 200;
  Form wait =
      Form::Parse("form W \"Wait\"\ntext message \"x\" text=\"Line one\\nline two\" row=0 col=0\n");
  const std::pair<std::string, std::string> cases[] = {
      {BoxRecord("Login", "Bad\r\npassword"), "box Login: Bad\\r\\npassword"},
      {AskRecord("Q", "Save?", true), "ask Q: Save? -> yes"},
      {AskRecord("Q", "Save?", false), "ask Q: Save? -> no"},
      {AskRecord("Q", "Save?", std::nullopt), "ask Q: Save?"},
      {DialogRecord(form), "dialog Test Form"},
      {EndRecord(form), "end Test Form"},
      {WaitRecord(wait), "wait Line one\\nline two"},
      {WaitClosedRecord(form), "wait closed 200/200"},
      {NoticeRecord(form), "notice Test Form: A note"},
      {records::Note("kept\r\n").text, "note kept\\r\\n"},
      {records::Restored(true, true, {"Inbound", "Route Table"}).text,
       "restored changed=yes saved=yes pages=Inbound|Route Table"},
      {records::Restored(false, false, {}).text, "restored changed=no saved=no pages="},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(RecordsTest, NoticeJoinsTheErrorsDialogLines) {
  EXPECT_EQ(NoticeRecord(Form::Load("PossibleErrorsDialog")),
            "notice Possible Errors: 1. Please check that the DSL Router is On. | "
            "2. Check that the Ethernet cable is connected properly between the Network Card "
            "and the DSL Router. | 3. Please check that the IP address of network card belongs "
            "to the  same subnet of the  DSL Router.");
}

}  // namespace
}  // namespace quorvik
