// SecretMask: the secrets masked in one direction of the byte stream, for
// the transcript, however the stream is cut into sends or reads.
//
// Every occurrence of a secret becomes "********"; where several secrets
// start at one place the longest wins, and occurrences never overlap.
// A marker masks a word that is no known secret: after the marker's text
// and its wordsBefore words, the next word (up to a space, "\r" or "\n")
// becomes "********", whatever it holds ("welogin " with one word before:
// "1 welogin USER ********"). Spaces separate the words; a line end before
// the word ends the marker's reach. Secrets are masked inside a marker's
// text and the words it skips too. A word that starts with the mask is
// masked already (a text masked twice): what follows the mask in it stays,
// so a quote after a masked line survives a second masking.
//
// Bytes that may be the start of a secret or a marker still arriving are
// held back until later bytes show what they are; a masked word is given
// out as the mask from its first byte and swallowed as it comes, so
// nothing of it is held. So the output is the same however the stream is
// cut. When the stream ends (the connection closes or breaks) bytes still
// held are given out as the mask, so not even a part of a secret shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

struct SecretMarker {
  std::string text;     // "access write "
  int wordsBefore = 0;  // words after the text that stay as they are

  bool operator==(const SecretMarker&) const = default;
};

class SecretMask {
 public:
  static constexpr std::string_view kMask = "********";

  // The bytes that can be given out now, masked. Empty secrets and markers
  // are ignored. Pass the same secrets and markers, or more, each time.
  std::string Take(std::string_view bytes, const std::vector<std::string>& secrets,
                   const std::vector<SecretMarker>& markers = {});
  // The end of the stream: what is still held, as the mask (empty when
  // nothing is held).
  std::string End();
  bool holding() const { return !held_.empty(); }

  // A whole text masked at once (a message box): nothing more comes, so a
  // start of a secret at its end is no secret and stays as it is.
  static std::string MaskText(std::string_view text, const std::vector<std::string>& secrets,
                              const std::vector<SecretMarker>& markers = {});

 private:
  enum class State {
    kText,      // no marker in reach
    kGap,       // after a marker or a word it skips: spaces before the next word
    kSkipWord,  // in a word a marker skips
    kMasking,   // in the masked word
  };
  // Masks text from the current state into out; returns where it stopped
  // because bytes still to come decide (text.size() when it did not).
  std::size_t Scan(std::string_view text, bool whole, const std::vector<std::string>& secrets,
                   const std::vector<SecretMarker>& markers, std::string& out);

  std::string held_;
  State state_ = State::kText;
  int wordsLeft_ = 0;  // words still to skip before the masked one
  // A marker found: its bytes still to give out, and its wordsBefore.
  std::size_t markerLeft_ = 0;
  int markerWords_ = 0;
};

}  // namespace quorvik
