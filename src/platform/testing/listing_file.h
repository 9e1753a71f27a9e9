// The router listings kept under testdata/listings/<command>/<name>.txt,
// each a whole reply as the channel collects it (the echo, the listing, the
// "> " prompt; its README tells the cases), read by the tests of the
// console's parsers and of the simulated router alike. The test target defines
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

// What the router prints between the echo and the prompt: the file without
// its first line (the echo) and without the "\r\n> " that ends it. Empty,
// and a test failure, when the file is not a whole reply.
inline std::string ListingBody(std::string_view command, std::string_view name) {
  const std::string whole = ListingFile(command, name);
  const std::size_t echoEnd = whole.find('\n');
  constexpr std::string_view kPromptEnd = "\r\n> ";
  if (echoEnd == std::string::npos || !std::string_view(whole).ends_with(kPromptEnd) ||
      whole.size() < echoEnd + 1 + kPromptEnd.size()) {
    ADD_FAILURE() << "fixture " << command << "/" << name << " is not a whole reply";
    return {};
  }
  return whole.substr(echoEnd + 1, whole.size() - echoEnd - 1 - kPromptEnd.size());
}

}  // namespace quorvik::testing
