#include "frontends/qt/box_explanation.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "channel/channel_messages.h"

namespace quorvik {
namespace {

struct Explained {
  std::string_view text;  // the box's text, exactly
  std::string_view explanation;
  std::optional<BoxIcon> icon;  // when the caption alone would not say
};

constexpr std::string_view kTimedOut =
    "The router did not answer this command within its time limit.";
constexpr std::string_view kNotSent =
    "The command could not be sent: the connection to the router is broken; log in again.";

const Explained kTable[] = {
    // Logging in.
    {messages::kNoSocketText,
     "This computer could not set up a network connection for the console.", std::nullopt},
    {messages::kNoTelnetText, "This computer could not open a network connection to the router.",
     std::nullopt},
    {messages::kPasswordPromptTimeoutText,
     "The router did not ask for the password in time: it may be busy, or it does not offer a "
     "Telnet login on this address.",
     std::nullopt},
    {messages::kPasswordNotSentText,
     "The connection to the router broke while the password was being sent; log in again.",
     std::nullopt},
    {messages::kLoginRefusedText,
     "The router refused the password, or it does not offer a Telnet login on this address.",
     std::nullopt},
    // Commands.
    {messages::kNoConnectionText, "The console is not connected to the router; log in again.",
     std::nullopt},
    {messages::kSendErrorText, kNotSent, std::nullopt},
    {messages::kSendAndReturnText, kNotSent, std::nullopt},
    // The same message, spelt as the pages spell it.
    {"Error sending WinSocket command", kNotSent, std::nullopt},
    {"Error in sending Winsock command", kNotSent, std::nullopt},
    {"Error in Winsock. Interface does not exist",
     "The router answered that the rule's interface does not exist there; the rule was sent "
     "as it is. Check the router's WAN set-up.",
     std::nullopt},
    {messages::kSaveErrorText,
     "The router did not confirm that it saved its configuration: the changes made in this "
     "session may be lost when it restarts.",
     std::nullopt},
    // Lists the pages read.
    {"ip route Timeout", "The router did not send its route table within the time limit.",
     std::nullopt},
    {"Timeout in NAT Inbound List",
     "The router did not send its list of inbound rules within the time limit.", std::nullopt},
    {"snmp access list Timeout",
     "The router did not send its list of SNMP communities within the time limit.", std::nullopt},
    // The factory-default run (the path it looked for follows as the detail).
    {"Unable to find configuration file\n",
     "Quorvik looked for the file of factory settings at:", BoxIcon::kError},
};

// "Please set WHAT in the format xxx xxx xxx xxx." (and the pages'
// "Please setIP address ..."): the four boxes of an address are not all
// filled.
std::optional<std::string> FormatLine(std::string_view text) {
  constexpr std::string_view kStart = "Please set";
  constexpr std::string_view kEnd = " in the format xxx xxx xxx xxx.";
  if (text.size() <= kStart.size() + kEnd.size() || text.substr(0, kStart.size()) != kStart ||
      text.substr(text.size() - kEnd.size()) != kEnd) {
    return std::nullopt;
  }
  std::string_view what = text.substr(kStart.size(), text.size() - kStart.size() - kEnd.size());
  while (!what.empty() && what.front() == ' ') what.remove_prefix(1);
  if (what.empty()) return std::nullopt;
  return std::string(what);
}

bool IsMaskName(std::string_view what) {
  const std::string lower = [&] {
    std::string l(what);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  }();
  return lower.find("mask") != std::string::npos || lower.find("subnet") != std::string::npos;
}

std::string Example(std::string_view what) {
  return IsMaskName(what) ? "255.255.255.0" : "192.168.1.1";
}

// "Error in WHAT fieldN" (a space before N or not, a full stop after it or
// not): box N of an address does not hold a number from 0 to 255.
std::optional<std::pair<std::string, char>> FieldLine(std::string_view text) {
  constexpr std::string_view kStart = "Error in ";
  if (text.substr(0, kStart.size()) != kStart) return std::nullopt;
  std::string_view rest = text.substr(kStart.size());
  if (!rest.empty() && rest.back() == '.') rest.remove_suffix(1);
  if (rest.empty() || rest.back() < '1' || rest.back() > '4') return std::nullopt;
  const char box = rest.back();
  rest.remove_suffix(1);
  if (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  constexpr std::string_view kField = " field";
  if (rest.size() <= kField.size() || rest.substr(rest.size() - kField.size()) != kField) {
    return std::nullopt;
  }
  return std::make_pair(std::string(rest.substr(0, rest.size() - kField.size())), box);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// One command line as the console sends it: lower-case words (with digits,
// "@" and the like) and one line end, at the end.
bool IsCommandLine(std::string_view text) {
  std::string_view line = text;
  if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") {
    line.remove_suffix(2);
  } else if (!line.empty() && line.back() == '\n') {
    line.remove_suffix(1);
  } else {
    return false;
  }
  if (line.empty() || !(std::islower(static_cast<unsigned char>(line[0])) || line[0] == '@')) {
    return false;
  }
  return std::none_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || std::isupper(byte);
  });
}

// The text of a list read that timed out as the pages keep it: the
// command's words, then " Timeout" ("ip nat Timeout").
std::optional<std::string> TimedOutCommand(std::string_view text) {
  constexpr std::string_view kTimeout = " Timeout";
  if (text.size() <= kTimeout.size() || text.substr(text.size() - kTimeout.size()) != kTimeout) {
    return std::nullopt;
  }
  const std::string command(text.substr(0, text.size() - kTimeout.size()));
  if (!IsCommandLine(command + "\n")) return std::nullopt;
  return command;
}

}  // namespace

BoxLook LookOfBox(const std::string& text, const std::string& caption, bool question,
                  const std::string& detail) {
  BoxLook look;
  const std::string lowerCaption = Lower(caption);
  if (lowerCaption.find("error") != std::string::npos) {
    look.icon = BoxIcon::kError;
  } else if (lowerCaption == "warning") {
    look.icon = BoxIcon::kWarning;
  } else if (question) {
    look.icon = BoxIcon::kQuestion;
  } else {
    look.icon = BoxIcon::kInformation;
  }
  const auto entry = std::find_if(std::begin(kTable), std::end(kTable),
                                  [&text](const Explained& e) { return e.text == text; });
  if (entry != std::end(kTable)) {
    look.explanation = entry->explanation;
    if (entry->icon) look.icon = *entry->icon;
  } else if (const std::optional<std::string> command = TimedOutCommand(text)) {
    look.explanation = "The router did not answer \"" + *command + "\" within its time limit.";
  } else if (const std::optional<std::string> what = FormatLine(text)) {
    look.explanation = "Type the " + *what +
                       " as four numbers from 0 to 255, one in each box (for example " +
                       Example(*what) + ").";
  } else if (const auto field = FieldLine(text)) {
    look.explanation =
        std::string("Box ") + field->second + " of the " + field->first +
        " must hold a number from 0 to 255" +
        (IsMaskName(field->first) ? ", in decimal (for example 255.255.255.0)" : "") + ".";
  } else if (caption == "Error" && (IsCommandLine(text) || IsCommandLine(text + "\n"))) {
    // A command line as the box's whole text, with its line end or not.
    look.explanation = kTimedOut;
  }
  if (!detail.empty()) {
    if (!look.explanation.empty()) look.explanation += '\n';
    look.explanation += detail;
  }
  return look;
}

std::string KeepNumbersWithUnits(const std::string& text) {
  static constexpr std::string_view kUnits[] = {"ms", "s",  "min",  "h",    "days", "KB",
                                                "MB", "GB", "kbps", "Kbps", "dB"};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool afterDigit = i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1])) != 0;
    if (text[i] == ' ' && afterDigit) {
      const std::string_view rest = std::string_view(text).substr(i + 1);
      const bool unit = std::any_of(std::begin(kUnits), std::end(kUnits), [&](std::string_view u) {
        if (rest.substr(0, u.size()) != u) return false;
        return rest.size() == u.size() ||
               std::isalpha(static_cast<unsigned char>(rest[u.size()])) == 0;
      });
      if (unit) {
        out += "\xc2\xa0";
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace quorvik
