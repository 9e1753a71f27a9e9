// SecretMask: the secrets masked in one direction of the byte stream, for
// the transcript, however the stream is cut into sends or reads; and in a
// whole text (a message box, a preview line).
//
// A secret is masked where it stands as a secret, nowhere else: a text that
// happens to hold the same characters (a user name holding the PPP
// password, a cost of "1" when the password is "1") stays as it is.
// Where a secret stands is told by markers: after a marker's text and its
// wordsBefore words, the next word (up to a space, "\r" or "\n") becomes
// "********" ("welogin " with one word before: "1 welogin USER ********";
// "access write ": "access write ********"). A marker that is onlyKnown
// names a field that may hold a secret (the community of "ip snmp access
// delete "): its word is masked when it is one of the known secrets, and
// stays otherwise. Spaces separate the words; a line end before the word
// ends the marker's reach. A known secret that starts the masked word is
// swallowed whole, even past a space in it. A word that starts with the
// mask is masked already (a text masked twice): what follows the mask in
// it stays. In a whole text a masked word also ends at a '"' that ends a
// quotation (followed by the text's end, a space, a line end or ",.;:)"),
// so the text around a masked secret stays: `the line "... write ********"`.
// MaskEcho masks the echo of a secret the stream is to bring next: the
// password typed at the login prompt, when the router echoes it.
//
// Bytes that may be the start of a marker, of the mask, or of a known
// secret in an onlyKnown field still arriving are held back until later
// bytes show what they are; a masked word is given out as the mask from its
// first byte and swallowed as it comes, so nothing of it is held. So the
// output is the same however the stream is cut. When the stream ends (the
// connection closes or breaks) bytes still held are given out as the mask,
// so not even a part of a secret shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

struct SecretMarker {
  std::string text;        // "access write "
  int wordsBefore = 0;     // words after the text that stay as they are
  bool onlyKnown = false;  // the word is masked only when it is a known secret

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
  // The stream's next bytes, when they are `echo` (or the start of it when
  // the stream ends), are masked; other bytes are taken as they come. What
  // was held before is given out first, as it is.
  std::string MaskEcho(std::string echo, const std::vector<std::string>& secrets,
                       const std::vector<SecretMarker>& markers = {});
  bool holding() const { return !held_.empty(); }

  // A whole text masked at once (a message box): nothing more comes, so a
  // start of a marker at its end is no marker and stays as it is.
  static std::string MaskText(std::string_view text, const std::vector<std::string>& secrets,
                              const std::vector<SecretMarker>& markers = {});

 private:
  enum class State {
    kText,       // no marker in reach
    kGap,        // after a marker or a word it skips: spaces before the next word
    kSkipWord,   // in a word a marker skips
    kMasking,    // in the masked word
    kPlainWord,  // in an onlyKnown field that holds no known secret
    kEcho,       // where the echo of a secret may come
  };
  // Masks text from the current state into out; returns where it stopped
  // because bytes still to come decide (text.size() when it did not).
  std::size_t Scan(std::string_view text, bool whole, const std::vector<std::string>& secrets,
                   const std::vector<SecretMarker>& markers, std::string& out);

  std::string held_;
  State state_ = State::kText;
  int wordsLeft_ = 0;       // words still to skip before the masked one
  bool onlyKnown_ = false;  // the marker in reach masks known secrets only
  std::string echo_;        // kEcho: the secret whose echo may come
};

}  // namespace quorvik
