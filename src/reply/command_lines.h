// The command lines more than one part of the console sends, each written
// once: the channel's save and restart, the runner's preview of them, the
// scripts that run a batch and the DSL page's retrain. Each ends in "\r\n",
// as the router expects.
#pragma once

#include <string_view>

namespace quorvik::lines {

inline constexpr std::string_view kConfigSave = "config save\r\n";
inline constexpr std::string_view kRestart = "restart\r\n";
// Runs the lines queued with "batch add"; the prompt pace notes it (with
// any words after it) to wait for the batch before the next login.
inline constexpr std::string_view kBatchExecute = "batch execute\r\n";
inline constexpr std::string_view kBatchExecuteWord = "batch execute";

}  // namespace quorvik::lines
