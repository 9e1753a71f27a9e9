#include "channel/transcript.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/escape.h"

namespace quorvik {

namespace {
// Local wall-clock time, ISO 8601 with milliseconds: 2026-12-24T01:02:03.456
std::string LocalTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms.count()));
  return text;
}
}  // namespace

Transcript::Transcript(const std::filesystem::path& file)
    : out_(file, std::ios::binary | std::ios::trunc) {}

void Transcript::Sent(std::string_view bytes) {
  Record('>', EscapeBytes(bytes));
}

void Transcript::Received(std::string_view bytes) {
  Record('<', EscapeBytes(bytes));
}

void Transcript::Event(std::string_view text) {
  Record('*', EscapeBytes(text));
}

void Transcript::Record(char direction, std::string_view bytes) {
  if (!out_) return;
  out_ << LocalTimestamp() << ' ' << direction << ' ' << bytes << '\n';
  out_.flush();
}

}  // namespace quorvik
