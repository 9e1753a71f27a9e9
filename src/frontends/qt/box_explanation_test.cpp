// What each kind of box looks like in the Qt window: its icon from the
// caption, and the plain line under the terse texts the console keeps.
#include "frontends/qt/box_explanation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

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

// A number and its unit stay on one line in the window; the text itself is
// kept (the text front end prints it as it is).
TEST(BoxExplanationTest, ANumberKeepsItsUnit) {
  const std::string nbsp = "\xc2\xa0";
  EXPECT_EQ(KeepNumbersWithUnits("back to its saved set-up (about 20 s)."),
            "back to its saved set-up (about 20" + nbsp + "s).");
  EXPECT_EQ(
      KeepNumbersWithUnits("wait 5 s, log in again; 300 ms; 8 Mbps; 2 sites; 12 days"),
      "wait 5" + nbsp + "s, log in again; 300" + nbsp + "ms; 8 Mbps; 2 sites; 12" + nbsp + "days");
  EXPECT_EQ(KeepNumbersWithUnits("a s 1"), "a s 1");
}

// The kept Windows-era and raw texts the issue names, and their kin.
TEST(BoxExplanationTest, WindowsEraAndRawTextsGetTheirLine) {
  struct Case {
    const char* text;
    const char* explanation;
  };
  const Case cases[] = {
      {"Error sending WinSocket command",
       "The command could not be sent: the connection to the router is broken; log in again."},
      {"Error in sending Winsock command",
       "The command could not be sent: the connection to the router is broken; log in again."},
      {"Error in NetMask field1",
       "Box 1 of the NetMask must hold a number from 0 to 255, in decimal (for example "
       "255.255.255.0)."},
      {"Error in GateWay field 3", "Box 3 of the GateWay must hold a number from 0 to 255."},
      {"Please set DNS One IP in the format xxx xxx xxx xxx.",
       "Type the DNS One IP as four numbers from 0 to 255, one in each box (for example "
       "192.168.1.1)."},
      {"Please setIP address in the format xxx xxx xxx xxx.",
       "Type the IP address as four numbers from 0 to 255, one in each box (for example "
       "192.168.1.1)."},
      {"Please set Lan Subnet in the format xxx xxx xxx xxx.",
       "Type the Lan Subnet as four numbers from 0 to 255, one in each box (for example "
       "255.255.255.0)."},
      {"ip nat", "The router did not answer this command within its time limit."},
      {"ppp config\n", "The router did not answer this command within its time limit."},
      {"snmp access list Timeout",
       "The router did not send its list of SNMP communities within the time limit."},
      {"ip route Timeout", "The router did not send its route table within the time limit."},
      {"dnsrelay status Timeout",
       "The router did not answer \"dnsrelay status\" within its time limit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LookOfBox(c.text, "Error", false).explanation, c.explanation);
  }
}

// Every text the console keeps for a box, taken from its sources: each one
// that is Windows-era (Winsock, the modem, "FAILED", a field number, the
// "xxx xxx xxx xxx" format) or raw (a command line, a time-out named by its
// command) gets its plain line in the window.
std::string Unescape(const std::string& literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '\\' || i + 1 == literal.size()) {
      out += literal[i];
      continue;
    }
    const char e = literal[++i];
    out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
  }
  return out;
}

// Marks of a Windows-era text, wherever the text stands in the code.
bool IsWindowsEra(const std::string& text) {
  std::string lower = text;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower.find("winsock") != std::string::npos) return true;
  if (text.find("in the format xxx") != std::string::npos) return true;
  if (text.find("FAILED") != std::string::npos) return true;
  if (std::regex_search(text, std::regex("^Error in .* field ?[1-4]\\.?$"))) return true;
  // A time-out named by what timed out ("ip route Timeout").
  return std::regex_search(text, std::regex("^Timeout | Timeout$"));
}

// A raw command line as a box's whole text.
bool IsRaw(const std::string& text) {
  return std::regex_match(text, std::regex("[a-z][a-z0-9 @_-]*(\r\n|\n)?"));
}

TEST(BoxExplanationTest, EveryKeptWindowsEraOrRawTextGetsItsLine) {
  const std::filesystem::path src = std::filesystem::path(QUORVIK_SOURCE_DIR) / "src";
  const std::string literal = R"#("((?:[^"\\\n]|\\.)*)")#";
  // A box's whole text (or one with a box number after it), given where a
  // box is shown or a check's message is returned.
  const std::regex shown(
      "(?:MessageBox|MessageBoxWithDetail|ShowError|ShowMessage|AskYesNo)"
      "\\(\\s*" +
      literal + "\\s*([,)+])(\\s*std::to_string)?");
  const std::regex returned("return \\{\\{\\},\\s*" + literal + "\\s*([}+])(\\s*std::to_string)?");
  const std::regex constant("constexpr (?:char|std::string_view) k\\w+(?:\\[\\])?\\s*=\\s*" +
                            literal + "\\s*;");
  const std::regex anyLiteral(literal);
  std::set<std::string> texts;  // at a box's place
  std::set<std::string> all;    // every literal
  for (const char* layer : {"app", "channel", "dialogs", "lan", "line", "multipvc", "monitor"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src / layer)) {
      const std::string name = entry.path().filename().string();
      if (name.find("_test") != std::string::npos ||
          entry.path().string().find("/testing/") != std::string::npos) {
        continue;
      }
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      // The code without its comment lines.
      std::string code, line;
      while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        code += line + "\n";
      }
      for (const std::regex* re : {&shown, &returned}) {
        for (std::sregex_iterator it(code.begin(), code.end(), *re), end; it != end; ++it) {
          const std::string text = Unescape((*it)[1]);
          if ((*it)[2] != "+") {
            texts.insert(text);
          } else if ((*it)[3].matched) {
            texts.insert(text + "1");  // the first box's number
          }
        }
      }
      for (std::sregex_iterator it(code.begin(), code.end(), constant), end; it != end; ++it) {
        texts.insert(Unescape((*it)[1]));
      }
      for (std::sregex_iterator it(code.begin(), code.end(), anyLiteral), end; it != end; ++it) {
        all.insert(Unescape((*it)[1]));
      }
    }
  }
  // The walk found the texts a person met without their line.
  for (const char* known : {"Error sending WinSocket command", "Error in NetMask field1",
                            "Please set DNS One IP in the format xxx xxx xxx xxx.",
                            "snmp access list Timeout", "ip route Timeout"}) {
    EXPECT_TRUE(texts.count(known) + all.count(known) > 0) << known;
  }
  std::set<std::string> kept;
  for (const std::string& text : all) {
    if (IsWindowsEra(text)) kept.insert(text);
  }
  for (const std::string& text : texts) {
    if (IsWindowsEra(text) || IsRaw(text)) kept.insert(text);
  }
  int checked = 0;
  for (const std::string& text : kept) {
    ++checked;
    EXPECT_NE(LookOfBox(text, "Error", false).explanation, "") << "no plain line for: " << text;
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace quorvik
