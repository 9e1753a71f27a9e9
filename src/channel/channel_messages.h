// The messages the channel shows, each written once.
//
// These are the texts this console has always shown, Windows-era words
// ("Winsock") and the "\n" that ends some of them and not others included:
// people know them from their notes and from support answers, so they stay
// as they are, byte for byte. The pages that check for a connection before
// a list read show kNoConnectionText too; the Qt window puts a
// plain-language line under each (frontends/qt/box_explanation.cpp).
#pragma once

#include <string_view>

namespace quorvik::messages {

// No connection to send on: the console has not logged in (or the link was
// dropped).
inline constexpr std::string_view kNoConnectionText = "Winsock connection is not created";
inline constexpr std::string_view kSendErrorText = "Error sending Winsock command";
inline constexpr std::string_view kSendAndReturnText = "Send And Return FAILED";
inline constexpr std::string_view kSendAndReturnCaption = "SEND ERROR";
inline constexpr std::string_view kSaveErrorText = "Error saving configuration";
// The login's steps.
inline constexpr std::string_view kNoSocketText = "Unable to create a winsock connection\n";
inline constexpr std::string_view kNoTelnetText =
    "Unable to create a Telnet socket connection to the modem\n";
inline constexpr std::string_view kPasswordPromptTimeoutText =
    "Timeout trying to get password acknowledgement\n";
inline constexpr std::string_view kPasswordNotSentText = "Unable to send password\n";
inline constexpr std::string_view kLoginRefusedText =
    "Unable to receive message from modem for login via Telnet";

}  // namespace quorvik::messages
