// How the Qt window presents a message box: the icon its kind calls for,
// and, under the kept text of the console's terse or Windows-era messages,
// one plain-language line that says what happened and what to do.
//
// The box texts and captions themselves never change (the text front end
// prints them as they are); this is presentation only, and the table of
// explanations lives here alone.
//
// The icon: a caption that holds "error" in any case ("Error", "ERROR",
// "SEND ERROR") is an error; "Warning" a warning, for questions too; any
// other Yes/No question a question; any other box information, unless the
// table says otherwise for its text.
//
// The explanation: the table's line for the exact text; else a line built
// from the text's own words for the kept Windows-era forms: "COMMAND
// Timeout" (the router did not answer COMMAND in time), "Please set WHAT
// in the format xxx xxx xxx xxx." (how to type an address in the four
// boxes) and "Error in WHAT fieldN" (which box holds no number from 0 to
// 255); else, for a box captioned "Error" whose text is one command line
// as the console sends it (lower-case words, with its line end or not: the
// channel shows the command that timed out), that the router did not
// answer it in time. A detail the
// console passes along (the path of a file it looked for) goes on a line of
// its own after the explanation.
#pragma once

#include <string>

namespace quorvik {

enum class BoxIcon { kError, kWarning, kQuestion, kInformation };

struct BoxLook {
  BoxIcon icon = BoxIcon::kInformation;
  std::string explanation;  // empty: none
};

BoxLook LookOfBox(const std::string& text, const std::string& caption, bool question,
                  const std::string& detail = {});

// The text as the window shows it: a number keeps its unit on its line
// ("about 20 s" never wraps as "about 20 / s"), the space between them a
// no-break space. Units: s, ms, min, h, days, KB, MB, GB, kbps, Kbps, dB.
std::string KeepNumbersWithUnits(const std::string& text);

}  // namespace quorvik
