#include "ui/record.h"

#include <gtest/gtest.h>

#include <random>

#include "ui/desktop.h"
#include "ui/records.h"

namespace quorvik {
namespace {

TEST(RecordJsonTest, TextsThatAreNotUtf8AreEscapedObjectsAndComeBackWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"ascii with controls", std::string("a\r\n\t\0b", 6), true},
      {"two, three and four byte forms", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true},
      {"a lone continuation byte", "a\x80z", false},
      {"Latin-1 e acute", "caf\xe9", false},
      {"an overlong slash", "\xc0\xaf", false},
      {"an overlong three-byte form", "\xe0\x80\xaf", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"above U+10FFFF", "\xf4\x90\x80\x80", false},
      {"cut short", "\xe2\x82", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
    const Json value = JsonText(c.bytes);
    EXPECT_EQ(value.is_string(), c.utf8);
    // The strict writer throws on any text that is not UTF-8: none reaches it.
    const std::string line = Record("box", "").Set("text", value).ToJson();
    const Json back = Json::parse(line);
    EXPECT_EQ(TextFromJson(back["text"]), c.bytes);
    EXPECT_NO_THROW((void)value.dump());
  }
}

// Whatever bytes a router sends, the JSON line is one line a strict parser
// reads back to the same bytes.
TEST(RecordJsonTest, RandomBytesNeverThrowAndRoundTrip) {
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(random() % 12, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    const Record record = records::Reply("x\r\n", bytes, "> ");
    const std::string line = record.ToJson();
    ASSERT_EQ(line.find('\n'), std::string::npos);
    const Json back = Json::parse(line);
    ASSERT_EQ(TextFromJson(back["raw"]), bytes);
  }
}

TEST(RecordJsonTest, EachKindHasItsFields) {
  Form notice = Form::Parse(R"(form N "Possible Errors" notice
text a "first" row=0 col=0
text b "second" row=1 col=0
)");
  Form wait = Form::Parse(R"(form W "Please Wait"
text message "Reading" row=0 col=0
progress bar "" row=1 col=0 max=4
)");
  wait["bar"].pos = 3;
  CommandPreview preview;
  preview.items = {{CommandPreview::Item::Kind::kCommand, "ip route delete lab\r\n"},
                   {CommandPreview::Item::Kind::kNote, "log in again"}};
  std::vector<Record> list = {
      records::Box("Error", "no\nanswer"),
      records::Notice(notice),
      records::Ask("Warning", "Remove?", std::nullopt),
      records::Ask("Warning", "Remove?", true),
      records::File("Save Snapshot", "a.txt", std::nullopt),
      records::DialogOpened(notice),
      records::DialogEnded(notice),
      records::Wait(wait),
      records::WaitClosed(wait),
      records::Reply("version\r\n", "version\r\nVersion 4\r\n> ", "> "),
      records::Chart("Line", "Time,Rate\r\n2027-01-01T00:00:00Z,800\r\n"),
      records::Restored(true, false, {"Route Table", "SNMP"}),
  };
  for (const Record& r : records::Preview(preview)) list.push_back(r);
  list.push_back(records::Click("Send"));
  const std::vector<std::string> expected = {
      R"({"record":"box","caption":"Error","text":"no\nanswer"})",
      R"({"record":"notice","caption":"Possible Errors","lines":["first","second"]})",
      R"({"record":"ask","caption":"Warning","text":"Remove?","answer":null})",
      R"({"record":"ask","caption":"Warning","text":"Remove?","answer":true})",
      R"({"record":"file","caption":"Save Snapshot","suggested":"a.txt","chosen":null})",
      R"({"record":"dialog","caption":"Possible Errors"})",
      R"({"record":"end","caption":"Possible Errors"})",
      R"({"record":"wait","message":"Reading","closed":false})",
      R"({"record":"wait","closed":true,"pos":3,"max":4})",
      R"({"record":"reply","line":"version","text":"Version 4","raw":"version\r\nVersion 4\r\n> "})",
      R"({"record":"chart","title":"Line","rows":[["Time","Rate"],["2027-01-01T00:00:00Z","800"]]})",
      R"({"record":"restored","changed":true,"saved":false,"pages":["Route Table","SNMP"]})",
      R"({"record":"dialog","caption":"Commands to Send"})",
      R"({"record":"command","line":"ip route delete lab\r\n"})",
      R"({"record":"note","text":"log in again"})",
      R"({"record":"click","control":"Send"})",
  };
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].ToJson(), expected[i]);
    EXPECT_EQ(list[i].Render(RecordFormat::kText), list[i].text);
  }
  EXPECT_EQ(list.back().text, "click Send");
  EXPECT_EQ(list[11].text, "restored changed=yes saved=no pages=Route Table|SNMP");
  EXPECT_EQ(records::Restored(false, false, {}).text, "restored changed=no saved=no pages=");
}

TEST(RecordJsonTest, ReplyTextLeavesOutTheEchoAndThePrompt) {
  struct Case {
    const char* line;
    const char* raw;
    const char* prompt;
    const char* text;
  };
  const Case cases[] = {
      {"ip route\r\n", "ip route\r\nlab 10.2.0.0\r\noffice 10.1.0.0\r\n> ", "> ",
       "lab 10.2.0.0\r\noffice 10.1.0.0"},
      {"ip route\r\n", "ip route\r\n> ", "> ", ""},
      {"version\r\n", "version\r\nV 4\r\nRouter> ", "Router> ", "V 4"},
      {"version\r\n", "version\nV 4\n>", "", "V 4"},
      // No echo (a router that does not echo), no prompt (an exchange cut short).
      {"version\r\n", "V 4\r\n", "> ", "V 4\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(records::ReplyText(c.line, c.raw, c.prompt), c.text);
  }
}

TEST(RecordJsonTest, ShowGivesEachControlItsIdPathKindStateAndValue) {
  Form form = Form::Parse(R"(form T "Test"
group wan "WAN Side" row=0 col=0
edit pw "Password" masked row=0 col=0
address ip "IP Address" group=wan row=0 col=0
check nat "NAT" group=wan row=1 col=0 disabled
list pvcs "PVCs" columns="VPI|VCI" row=2 col=0
progress bar "" row=5 col=0 max=200
button ok "OK" row=7 col=0
)");
  form["pw"].text = "abc";
  form["ip"].boxes = {"192", "168", "1", "1"};
  form["nat"].checked = true;
  form["pvcs"].rows = {{"0", "35"}, {"8", "\xff"}};
  form["pvcs"].selected = {1};
  form["bar"].pos = 7;
  const Json json = Json::parse(records::Show(form).ToJson());
  EXPECT_EQ(json["record"], "form");
  EXPECT_EQ(json["caption"], "Test");
  const Json expected = Json::parse(R"([
    {"id":"pw","path":"Password","kind":"edit","enabled":true,"value":"***"},
    {"id":"ip","path":"WAN Side/IP Address","kind":"address","enabled":true,"value":["192","168","1","1"]},
    {"id":"nat","path":"WAN Side/NAT","kind":"check","enabled":false,"value":true},
    {"id":"pvcs","path":"PVCs","kind":"list","enabled":true,"value":[["0","35"],["8",{"escaped":"\\xff"}]],
     "columns":["VPI","VCI"],"selected":[1]},
    {"id":"bar","path":"","kind":"progress","enabled":true,"value":{"pos":7,"max":200}},
    {"id":"ok","path":"OK","kind":"button","enabled":true,"value":null}
  ])");
  EXPECT_EQ(json["controls"], expected) << json["controls"].dump(1);
}

}  // namespace
}  // namespace quorvik
