// LoadFactoryDefaults: the window menu's "&LoadDefaultConfiguration".
//
// After a Yes to "Do you want to load default factory settings?", it sends
// every line of the factory-default file to the router as one command
// (the line as read, then "\r\n"), logs in again, saves the configuration,
// restarts the router, sends "@close" and ends the sheet, with the Wait
// window's bar filling in ten steps. The file is read as a C text stream
// reads it (pieces of at most 255 characters, line feed kept) and the end
// is noticed only when a read finds it, so a file ending in a line feed
// sends one "\r\n" alone after its last line.
//
// Checked before anything is sent (the sheet stays open then): that the
// file can be opened, that no line is longer than 255 characters (such a
// line would reach the router cut into several commands) and that no line
// holds a control character other than its line feed. When the first
// login fails, the run stops there. A later failure (a line not sent
// whole, a failed login, a save the router did not confirm) does not stop
// the run, but it ends with an error message instead of the success one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/text_file.h"

namespace quorvik {

struct PageContext;

inline constexpr std::size_t kDefaultsPieceChars = 255;

// Runs on the sheet's context (its desktop, channel and change settings);
// the replay goes through the change runner, previewed when asked for.
void LoadFactoryDefaults(const PageContext& context, const std::filesystem::path& defaultsFile);

// The checks made before anything is sent: why the file's lines cannot be
// replayed safely, naming the line, or empty when they can.
std::string CheckFactoryDefaults(TextFile file, const std::string& fileName);

}  // namespace quorvik
