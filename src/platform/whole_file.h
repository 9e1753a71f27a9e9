// Whole files: written whole or not at all, and read with a size bound.
//
// WriteWholeFile puts the bytes in a new temporary file beside the target
// (the same directory, so that the rename stays on one file system),
// flushes them to the disk and renames the temporary file over the target.
// A reader sees the old file or the new one, never a part of either; on any
// failure the temporary file is removed and an existing target is left as
// it was. With ownerOnly the file is readable and writable by its owner
// alone (0600), whatever the umask; otherwise it gets 0666 less the umask,
// as any new file does. Only a regular file or a new name is written: an
// existing directory, device node, FIFO, socket or symbolic link (to
// anything) is never replaced.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik {

// False with `error` set (the file and why) when the file was not written.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, bool ownerOnly,
                    std::string& error);

// Why WriteWholeFile would not write `file`, found before anything is
// written ("cannot write FILE: it is a symbolic link", "...: its directory
// DIR cannot be written", ...), or empty when it would. The directory is
// tried with a new file that is removed again, so that a directory no file
// can be made in is found as root too.
std::string WholeFileUnwritable(const std::filesystem::path& file);

// The whole content of a regular file of at most maxBytes; nullopt with
// `error` set when it cannot be read, is no regular file or is larger.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& error);

}  // namespace quorvik
