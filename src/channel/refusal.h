// Refusals: how the console tells that the router did not take a line.
//
// Routers of this class answer a line they cannot take with a line of text
// and then the prompt, as they answer any other line; the console has to
// read the words, and routers word them differently. A reply holds a
// refusal when one of its lines (after the echo of the command), with its
// leading blanks and ANSI escape sequences (colours: ESC [ ... letter) set
// aside,
//   - begins with "error" or with "%", or
//   - holds "failed", "invalid", "unknown command", "syntax error" or
//     "bad command" anywhere,
// in any letter case. This is the one set of marks: every check of a
// change's reply uses it. A change may name answers of its own that refuse
// it as well (a line holding one, in any letter case), as the Inbound
// dialog's "DOES NOT EXIST" does; they count for that line alone. The marks are looked for only in
// the answer to a line that changes the router, never in a listing, whose values ("failed1",
// "Invalid9", "%public", a line beginning "%") stay what they are.
//
// Lines sent without waiting for their reply are answered all the same; the
// answers stand, in order, in the text read at the next exchange, each after
// the echo of its line. FindRefusal takes such a text apart line by line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

// The line (without its line end) of `answer` that refuses, if any. `answer`
// is what the router printed after the echo of one command line.
// `also`: the line's own refusing answers (Script::RefusedWhen), if any.
std::optional<std::string> RefusalIn(std::string_view answer,
                                     const std::vector<std::string>* also = nullptr);

// Where the echo of `line` (complete with its line end) stands in `text`,
// at or after `from`: the line byte for byte, or as a router that trims
// the blanks before the line end echoes it ("ip x \r\n" as "ip x\r\n"),
// whichever comes first. npos when neither is there.
struct EchoAt {
  std::size_t at = std::string_view::npos;
  std::size_t size = 0;  // the bytes of the echo found
  bool found() const { return at != std::string_view::npos; }
};
EchoAt FindEcho(std::string_view text, std::string_view line, std::size_t from = 0);
// The line as a router that trims its trailing blanks echoes it.
std::string TrimmedEcho(std::string_view line);

struct Refusal {
  std::size_t line = 0;  // index into the lines given to FindRefusal
  std::string answer;    // the refusing line of the router's answer
};

// Looks through `text`, which holds the router's output for `lines` (command
// lines complete with their line ends, sent in this order and all answered
// in it), for the first refused line. Each line's answer is what stands
// between its echo and the next line's echo; text before the first echo found
// counts as the first line's. Where an echo is missing (a router that does not
// echo), its answer counts with the line before it. Echoes are found as
// FindEcho finds them. `also[i]`, where given and not null, holds the
// answers of its own that refuse lines[i].
std::optional<Refusal> FindRefusal(std::string_view text, const std::vector<std::string>& lines,
                                   const std::vector<const std::vector<std::string>*>& also = {});

}  // namespace quorvik
