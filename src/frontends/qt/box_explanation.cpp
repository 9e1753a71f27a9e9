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
  } else if (caption == "Error" && IsCommandLine(text)) {
    look.explanation = kTimedOut;
  }
  if (!detail.empty()) {
    if (!look.explanation.empty()) look.explanation += '\n';
    look.explanation += detail;
  }
  return look;
}

}  // namespace quorvik
