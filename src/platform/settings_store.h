// SettingsStore: the per-user store of the one value the console keeps
// between runs (the router address, "IPAddress").
//
// IniSettingsStore keeps it in $XDG_CONFIG_HOME/Velmar/Quorvik.conf
// (~/.config when the variable is unset), in the INI form Qt's settings class
// uses for that organisation and application: value IPAddress in group
// [General]. Writes are atomic (temporary file, fsync, rename) and keep the
// file's other groups and keys; a write also removes the temporary files
// that killed writes of earlier runs left behind. A missing file reads as
// "no value".
//
// A damaged file (a NUL byte, more than 64 KB) reads as "no value" too, and
// is never overwritten: the first read or write that finds it renames it to
// FILE.damaged (FILE.damaged.N when that name is taken), says so once on
// the notice stream, and a write then starts a fresh file. The app learns of
// it from DamagedFileKeptAside() and shows it in a box. A file that exists
// but cannot be read is not written over either: the write fails.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik {

// The outcome of a write: true when the value is stored; otherwise `reason`
// says why ("Not a directory", ...), in words a person can read.
struct SettingsWrite {
  std::string file;  // where the value was to go
  std::string reason;
  explicit operator bool() const { return reason.empty(); }
};

// A damaged settings file, moved aside.
struct SettingsKeptAside {
  std::filesystem::path file;   // where it was
  std::filesystem::path aside;  // where it is now
};

// The sentence that tells a person about it (the same on the notice stream
// and in the window's box).
std::string KeptAsideText(const SettingsKeptAside& kept);

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> ReadValue(std::string_view name) = 0;
  // On failure nothing is changed.
  virtual SettingsWrite WriteValue(std::string_view name, std::string_view value) = 0;
  // Set once this store has moved a damaged file aside.
  virtual std::optional<SettingsKeptAside> DamagedFileKeptAside() const { return std::nullopt; }
};

class IniSettingsStore : public SettingsStore {
 public:
  static constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

  // Notices (a damaged file kept aside) go to `notices`, standard error by
  // default.
  explicit IniSettingsStore(std::filesystem::path file);
  IniSettingsStore(std::filesystem::path file, std::ostream& notices);
  // $XDG_CONFIG_HOME/Velmar/Quorvik.conf, or ~/.config/Velmar/Quorvik.conf.
  static std::filesystem::path DefaultPath();

  std::optional<std::string> ReadValue(std::string_view name) override;
  SettingsWrite WriteValue(std::string_view name, std::string_view value) override;
  std::optional<SettingsKeptAside> DamagedFileKeptAside() const override { return keptAside_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  // Renames the damaged file aside and says so; the reason when it cannot.
  std::optional<std::string> KeepDamagedFileAside();

  std::filesystem::path file_;
  std::ostream& notices_;
  std::optional<SettingsKeptAside> keptAside_;
};

// In memory, for tests and for front ends that must not touch the user's file.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> ReadValue(std::string_view name) override;
  SettingsWrite WriteValue(std::string_view name, std::string_view value) override;
  bool failWrites = false;
  std::map<std::string, std::string, std::less<>> values;
};

}  // namespace quorvik
