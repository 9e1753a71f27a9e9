// The state file: the saved configuration of quorvik-router-sim kept
// between runs, as the command lines that rebuild it (one a line, "#"
// starts a comment line). Written atomically: a temporary file beside it,
// flushed to disk, then renamed over it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik::sim {

bool WriteStateFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The command lines, without comments and empty lines; nullopt when the
// file cannot be read.
std::optional<std::vector<std::string>> ReadStateFile(const std::filesystem::path& path);
// The same from the file's text: lines end at "\n" (a "\r" before it is
// dropped), and comment and empty lines are left out.
std::vector<std::string> ParseStateText(std::string_view text);

// Writes text to path atomically (also used for the program's port file).
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace quorvik::sim
