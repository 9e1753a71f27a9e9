// The About box's reading of the firmware version from a "version" reply.
//
// Properties: a version is found exactly when a whole line holds
// "Version"; it is one word of that line (no space, no line end; the line's
// CRs are removed before it is cut into words).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/about_box.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> version = quorvik::FirmwareVersionOf(reply);
  const std::size_t key = reply.find("Version");
  const bool wholeLine = key != std::string::npos && reply.find('\n', key) != std::string::npos;
  Check(version.has_value() == wholeLine);
  if (version) {
    Check(version->find_first_of(" \r\n") == std::string::npos);
    std::string withoutCr = reply;
    std::erase(withoutCr, '\r');
    Check(withoutCr.find(*version) != std::string::npos);
  }
  return 0;
}
