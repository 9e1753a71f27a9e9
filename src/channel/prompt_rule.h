// The prompt pace's rule for where the router's text ends, as pure text
// functions.
//
// At login the channel keeps the text that follows the last line break of
// everything the router printed (TakeLoginText); once the login has
// completed, that text is the router's prompt ("Router> ", "> "), unless
// it cannot be one (PromptFromLoginTail): nothing but blanks, no ">" in
// it, the word "password" in it (the login completed on the read that
// asked for the password, so the prompt was not seen on a line of its
// own), or longer than kMaxPromptBytes.
//
// A text has ended (EndsWithPrompt) when it ends with the prompt standing
// at the start of a line: right after a CR or an LF, on a line that starts
// at or after `from` (the end of the echo of the line sent). Blanks after
// the prompt may be missing (still on their way) or more. So a listing
// line that merely holds a ">" (">" inside "a > b", "Router>" in a word)
// does not end the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvik {

inline constexpr std::size_t kMaxPromptBytes = 64;

// Takes one read's text into `tail`, the text after the last line break so
// far (kept short: a tail too long to be a prompt stays too long).
void TakeLoginText(std::string& tail, std::string_view text);

// The prompt that the tail shows once the login has completed; empty when
// it cannot be one.
std::string PromptFromLoginTail(std::string_view tail);

bool EndsWithPrompt(std::string_view text, std::size_t from, std::string_view prompt);

// The fixed pace's end of a reply: the last line of the text (what follows
// its last line break) begins with the prompt; what follows the prompt on
// that line (the start of text the router printed after it) does not
// matter. So a listing line that holds a ">" ("a > b", "x> ") ends
// nothing, nor does one that begins with ">" once its line has ended.
// `lastLine` is that line.
bool LineBeginsWithPrompt(std::string_view lastLine, std::string_view prompt);

}  // namespace quorvik
