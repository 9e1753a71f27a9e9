// Transcript: an optional record of every byte the channel sends to and
// receives from the router, one record per send or read, with a millisecond
// wall-clock timestamp. The channel hands it bytes with every secret
// already masked as "********" (see CommandChannel::SetTranscript), and
// received text as the console reads it (Telnet commands and NUL bytes
// removed).
//
// Record format (one line each, bytes escaped as the text front end escapes
// them: \\ \r \n \t and \xHH for other bytes below 0x20 or above 0x7e):
//   2026-12-24T01:02:03.456 > <bytes sent>
//   2026-12-24T01:02:03.789 < <bytes received>
//   2026-12-24T01:02:03.800 * <event: connect ADDRESS, closed, ...>
//
// The file is a regular file and nothing else: a path that does not exist
// becomes a new file readable and writable by its owner only; an existing
// regular file is truncated, and gets those permissions too when the user
// owns it (another's file keeps its mode). Anything else (a device, a pipe,
// a directory) is refused untouched: ok() is false and error() says why.
//
// It never grows past maxBytes: the record that would pass the limit is
// replaced by one event saying that the transcript was cut, and nothing is
// written after it. A write that fails (a full disk) ends the transcript:
// it is said once on the error stream, and the session goes on without it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace quorvik {

class Transcript {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // Opens (truncates) the file; ok() is false when it cannot be written.
  // A failed write is told on `errors` (standard error by default).
  explicit Transcript(const std::filesystem::path& file, std::size_t maxBytes = kMaxBytes);
  Transcript(const std::filesystem::path& file, std::size_t maxBytes, std::ostream& errors);
  virtual ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;
  bool ok() const { return fd_ >= 0; }
  // Why the file could not be opened ("it is not a regular file", ...).
  const std::string& error() const { return error_; }

  void Sent(std::string_view bytes);
  void Received(std::string_view bytes);
  void Event(std::string_view text);

 protected:
  // One write(2) of the bytes; a test makes it fail.
  virtual long WriteSome(int fd, const char* bytes, std::size_t size);

 private:
  void Open();
  void Record(char direction, std::string_view bytes);
  bool Write(const std::string& line);

  std::filesystem::path file_;
  std::ostream& errors_;
  int fd_ = -1;
  std::string error_;
  std::size_t maxBytes_;
  std::size_t written_ = 0;
  bool cut_ = false;
  bool failed_ = false;
};

}  // namespace quorvik
