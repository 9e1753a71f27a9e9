// TempDir: a fresh directory for a test's files, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace quorvik::testing {

// A fresh directory for the test's files, removed afterwards.
class TempDir {
 public:
  // Unique per run (mkdtemp), so two runs of the suite at once (say the
  // normal and the sanitizer build) never share a file.
  TempDir() {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "quorvik_app_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace quorvik::testing
