// Where quorvik-cli exec and save take the router's address and password
// from. The address: --address, else the saved router address (when it is
// at most 16 bytes, as the Log In dialog reads it), else "192.168.1.1". The
// password: the first line of --password-file, else the environment
// variable QUORVIK_PASSWORD, else a prompt on the terminal with echo off;
// never from the command line, so it does not show in process listings.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvik {

class SettingsStore;

std::string SavedRouterAddress(SettingsStore& settings);

struct PasswordResult {
  std::optional<std::string> password;
  std::string error;  // why there is none
};

// Reads one line from the terminal with echo off, after writing the prompt
// there; nullopt without a terminal or when nothing came.
std::optional<std::string> ReadHiddenLine(const std::string& prompt);

PasswordResult ObtainPassword(const std::optional<std::filesystem::path>& passwordFile);

// The first line of the file, its line end ("\n" or "\r\n") removed. No
// password when the file cannot be read (a directory, say) or when that
// line holds more than kMaxPasswordFileLine bytes.
inline constexpr std::size_t kMaxPasswordFileLine = 4096;
PasswordResult ReadPasswordFile(const std::filesystem::path& file);

}  // namespace quorvik
