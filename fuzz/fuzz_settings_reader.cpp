// The settings file's reader and writer (the saved router address).
//
// Input: byte 0 splits the rest: the first (byte 0 * 4) bytes are a value,
// the others the file's text.
// Properties: reading any file never fails hard; writing the value and
// reading it back gives the value (any bytes but NUL), whatever the file
// held before (a damaged one is moved aside first, and removed here).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/settings_store.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

const std::filesystem::path& File() {
  static const std::filesystem::path file = [] {
    char dir[] = "/tmp/quorvik_fuzz_settings_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    return std::filesystem::path(dir) / "Quorvik.conf";
  }();
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvik;
  if (size < 1) return 0;
  const std::size_t valueSize = std::min<std::size_t>(std::size_t{data[0]} * 4, size - 1);
  const std::string value(reinterpret_cast<const char*>(data) + 1, valueSize);
  const std::string text(reinterpret_cast<const char*>(data) + 1 + valueSize, size - 1 - valueSize);
  std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;

  std::ostream quiet(nullptr);
  IniSettingsStore store(File(), quiet);
  store.ReadValue("IPAddress");
  if (!store.WriteValue("IPAddress", value)) std::abort();
  if (const std::optional<SettingsKeptAside> kept = store.DamagedFileKeptAside()) {
    Check(kept->file == File());
    std::filesystem::remove(kept->aside);
  }
  const std::optional<std::string> back = store.ReadValue("IPAddress");
  // Qt's form cannot hold a NUL in a string value; the console never writes one.
  if (value.find('\0') == std::string::npos) {
    Check(back == value);
  }
  return 0;
}
