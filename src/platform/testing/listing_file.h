// The router listings kept under testdata/listings/<command>/<name>.txt
// (its README tells the forms), read by the tests of the console's parsers
// and of the simulated router alike. The test target defines
// QUORVIK_TESTDATA, the testdata folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace quorvik::testing {

// The file's bytes as stored; empty, and a test failure, when it is missing.
inline std::string ListingFile(std::string_view command, std::string_view name) {
  const std::string path = std::string(QUORVIK_TESTDATA) + "/listings/" + std::string(command) +
                           "/" + std::string(name) + ".txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing fixture " << path;
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file kept with "\n" line ends, as the router prints it: every line end
// "\r\n" and none after the last line.
inline std::string ListingWithCrLf(std::string_view command, std::string_view name) {
  std::string text = ListingFile(command, name);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::string crlf;
  for (const char c : text) {
    if (c == '\r') continue;
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

}  // namespace quorvik::testing
