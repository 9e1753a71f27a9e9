#include "sim/command_registry.h"

#include <algorithm>
#include <utility>

namespace quorvik::sim {

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find(' ', start), text.size());
    words.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

std::string ErrorLines(std::string_view output) {
  std::string errors;
  std::size_t pos = 0;
  while (pos < output.size()) {
    const std::size_t end = std::min(output.find('\n', pos), output.size());
    std::string_view line = output.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("ERROR")) errors.append(line).append("\r\n");
    pos = end + 1;
  }
  return errors;
}

void CommandRegistry::Add(std::string_view words, CommandHandler handler) {
  entries_.push_back({SplitWords(words), std::move(handler)});
}

void CommandRegistry::AddWithoutWords(std::string_view words, CommandHandler handler) {
  Add(words, [usage = std::string(words), handler = std::move(handler)](CommandContext& context,
                                                                        const CommandArgs& args) {
    if (!args.words.empty()) {
      context.Print("ERROR: usage: " + usage);
      return;
    }
    handler(context, args);
  });
}

void CommandRegistry::AddSaver(ConfigSaver saver) {
  savers_.push_back(std::move(saver));
}

bool CommandRegistry::Run(CommandContext& context, std::string_view line) const {
  const std::vector<std::string> words = SplitWords(line);
  const Entry* best = nullptr;
  for (const Entry& entry : entries_) {
    if (entry.words.size() > words.size()) continue;
    if (best != nullptr && entry.words.size() <= best->words.size()) continue;
    if (std::equal(entry.words.begin(), entry.words.end(), words.begin())) best = &entry;
  }
  if (best == nullptr) return false;

  CommandArgs args;
  args.words.assign(words.begin() + static_cast<std::ptrdiff_t>(best->words.size()), words.end());
  // Step over the matched words in the raw text, so the rest keeps its own
  // spacing (a queued "batch add" line is stored as it was typed).
  std::size_t pos = 0;
  for (const std::string& word : best->words) {
    pos = line.find_first_not_of(' ', pos);
    pos += word.size();
  }
  pos = line.find_first_not_of(' ', pos);
  if (pos != std::string_view::npos) args.rest = std::string(line.substr(pos));
  best->handler(context, args);
  return true;
}

std::vector<std::string> CommandRegistry::SaveLines(const RouterState& state) const {
  std::vector<std::string> lines;
  for (const ConfigSaver& saver : savers_) saver(state, lines);
  return lines;
}

}  // namespace quorvik::sim
