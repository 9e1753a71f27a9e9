// SettingsStore: the per-user store of the one value the console keeps
// between runs (the router address, "IPAddress").
//
// IniSettingsStore keeps it in $XDG_CONFIG_HOME/Velmar/Quorvik.conf
// (~/.config when the variable is unset), in the INI form Qt's settings class
// uses for that organisation and application: value IPAddress in group
// [General]. Writes are atomic (temporary file, fsync, rename) and keep the
// file's other groups and keys; a write also removes the temporary files
// that killed writes of earlier runs left behind. A missing or damaged file
// (a NUL byte, more than 64 KB) reads as "no value".
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> ReadValue(std::string_view name) = 0;
  // False when the value cannot be stored (nothing is changed then).
  virtual bool WriteValue(std::string_view name, std::string_view value) = 0;
};

class IniSettingsStore : public SettingsStore {
 public:
  static constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

  explicit IniSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
  // $XDG_CONFIG_HOME/Velmar/Quorvik.conf, or ~/.config/Velmar/Quorvik.conf.
  static std::filesystem::path DefaultPath();

  std::optional<std::string> ReadValue(std::string_view name) override;
  bool WriteValue(std::string_view name, std::string_view value) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// In memory, for tests and for front ends that must not touch the user's file.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> ReadValue(std::string_view name) override;
  bool WriteValue(std::string_view name, std::string_view value) override;
  bool failWrites = false;
  std::map<std::string, std::string, std::less<>> values;
};

}  // namespace quorvik
