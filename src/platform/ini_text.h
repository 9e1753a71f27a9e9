// The text of an INI file as Qt's settings class writes and reads it, line
// by line: group lines, key lines, comments, and the escapes of its keys and
// string values. Pure functions, internal to the settings store
// (settings_store.h), which keeps the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvik::ini {

// The text without the spaces, tabs and line-end bytes around it.
std::string_view Trimmed(std::string_view text);

// A key as Qt writes it in an INI file: letters, digits and "-_." stand as
// they are, "/" becomes "\", every other byte is percent-encoded.
std::string EscapedKey(std::string_view name);

// A string value as Qt writes it: "@" doubled at the start, escapes for
// backslash, quote and control bytes, and double quotes around a value that
// holds ";", "," or "=" or starts or ends with a space.
std::string EscapedValue(std::string_view value);

// Reads back a value Qt wrote: quotes, escapes, a ";" comment, and commas
// outside quotes (which make a list, not a string: nullopt). "@ByteArray(...)"
// gives its bytes; another "@" type is nullopt.
std::optional<std::string> UnescapedValue(std::string_view raw);

// The group a "[name]" line opens; nullopt for any other line.
std::optional<std::string_view> GroupOf(std::string_view line);

// True when the line sets `key` ("key=value", spaces around the key
// allowed); `rawValue`, when given, gets the text after the "=" as it stands.
bool IsKeyLine(std::string_view line, std::string_view key, std::string_view* rawValue);

// A ";" or "#" comment line.
bool IsComment(std::string_view line);

}  // namespace quorvik::ini
