// Transcript: an optional record of every byte the channel sends to and
// receives from the router, one record per send or read, with a millisecond
// wall-clock timestamp. The channel hands it bytes with the password
// already masked as "********" (see CommandChannel::SetTranscript).
//
// Record format (one line each, bytes escaped as the text front end escapes
// them: \\ \r \n \t and \xHH for other bytes below 0x20 or above 0x7e):
//   2026-12-24T01:02:03.456 > <bytes sent>
//   2026-12-24T01:02:03.789 < <bytes received>
//   2026-12-24T01:02:03.800 * <event: connect ADDRESS, closed, ...>
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quorvik {

class Transcript {
 public:
  // Opens (truncates) the file; ok() is false when it cannot be written.
  explicit Transcript(const std::filesystem::path& file);
  bool ok() const { return out_.good(); }

  void Sent(std::string_view bytes);
  void Received(std::string_view bytes);
  void Event(std::string_view text);

 private:
  void Record(char direction, std::string_view bytes);
  std::ofstream out_;
};

}  // namespace quorvik
