// The system family: firmware version, saving, restarting, closing, and the
// batch queue that configuration scripts go through.
//
// "batch add LINE" tries the line on the configuration as it will stand
// when its turn comes (the running one with the lines queued before it
// run) and refuses it there with that line's "ERROR: " answer, so a line
// the router cannot take is never queued. "batch execute" tries the whole
// queue again on the running configuration (lines sent since may have
// changed it); when a line fails there it answers "ERROR: batch line N
// 'LINE': ..." for each and "ERROR: batch failed", and nothing of the batch
// runs.
#include <charconv>
#include <string>

#include "sim/families.h"

namespace quorvik::sim {
namespace {

// The firmware's build, printed after its version.
constexpr const char* kBuild = "build 2611";

void Version(CommandContext& context, const CommandArgs&) {
  // Word 4 of this line is the version (words counted from 1).
  context.Print("Quorvik Router Version " + context.router.options().firmwareVersion + " " +
                kBuild);
}

void ConfigSave(CommandContext& context, const CommandArgs&) {
  if (context.router.SaveConfig()) {
    context.Print("Configuration saved");
  } else {
    context.Print("ERROR: the configuration could not be written");
  }
}

void Restart(CommandContext& context, const CommandArgs&) {
  context.Print("Restarting the router");
  context.closeSession = true;
  context.router.Restart();
}

void Close(CommandContext& context, const CommandArgs&) {
  context.closeSession = true;
}

void BatchAdd(CommandContext& context, const CommandArgs& args) {
  if (args.rest.empty()) {
    context.Print("ERROR: batch add needs a command");
    return;
  }
  context.output += context.router.QueueBatch(args.rest);
}

void BatchDelay(CommandContext& context, const CommandArgs& args) {
  std::uint32_t seconds = 0;
  const std::string word = args.words.size() == 1 ? args.words[0] : "";
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seconds);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || seconds > 3600) {
    context.Print("ERROR: batch delay needs a number of seconds (0 to 3600)");
    return;
  }
  context.router.SetBatchDelay(seconds * 1000);
}

void BatchExecute(CommandContext& context, const CommandArgs&) {
  context.output += context.router.ExecuteBatch();
}

void BatchList(CommandContext& context, const CommandArgs&) {
  const std::vector<std::string> queued = context.router.QueuedBatch();
  if (queued.empty()) context.Print("The batch queue is empty");
  for (std::size_t i = 0; i < queued.size(); ++i) {
    context.Print(std::to_string(i + 1) + ": " + queued[i]);
  }
}

void BatchFlush(CommandContext& context, const CommandArgs&) {
  context.router.ClearBatch();
}

}  // namespace

void AddSystemFamily(CommandRegistry& registry) {
  registry.AddWithoutWords("version", Version);
  registry.AddWithoutWords("config save", ConfigSave);
  registry.AddWithoutWords("restart", Restart);
  registry.AddWithoutWords("@close", Close);
  registry.Add("batch add", BatchAdd);
  registry.Add("batch delay", BatchDelay);
  registry.AddWithoutWords("batch execute", BatchExecute);
  registry.AddWithoutWords("batch list", BatchList);
  registry.AddWithoutWords("batch flush", BatchFlush);
}

}  // namespace quorvik::sim
