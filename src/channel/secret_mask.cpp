#include "channel/secret_mask.h"

#include <algorithm>

namespace quorvik {
namespace {

bool EndsLine(char c) {
  return c == '\r' || c == '\n';
}

bool EndsWord(char c) {
  return c == ' ' || EndsLine(c);
}

// In a whole text, a '"' at `at` that closes a quotation: the text ends
// after it, or a space, a line end or a punctuation mark follows.
bool ClosesQuote(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != '"') return false;
  if (at + 1 == text.size()) return true;
  const char next = text[at + 1];
  return EndsWord(next) || next == ',' || next == '.' || next == ';' || next == ':' || next == ')';
}

// Where a masked word that starts `rest` ends at `at`: a word end, or in a
// whole text its end or a closing quote. kMayGoOn when the stream must go
// on to tell.
enum class Match { kNone, kMayGoOn, kWhole };

Match WordEndsAt(std::string_view rest, std::size_t at, bool whole) {
  if (at == rest.size()) return whole ? Match::kWhole : Match::kMayGoOn;
  if (EndsWord(rest[at])) return Match::kWhole;
  return whole && ClosesQuote(rest, at) ? Match::kWhole : Match::kNone;
}

Match MatchAt(std::string_view rest, std::string_view pattern) {
  if (pattern.empty()) return Match::kNone;
  if (pattern.size() > rest.size()) {
    return pattern.substr(0, rest.size()) == rest ? Match::kMayGoOn : Match::kNone;
  }
  return rest.substr(0, pattern.size()) == pattern ? Match::kWhole : Match::kNone;
}

// The length of the longest known secret that fills the word at the start
// of rest (0 for none); mayGoOn is set when bytes still to come could make
// one fill it.
std::size_t SecretFillingWord(std::string_view rest, bool whole,
                              const std::vector<std::string>& secrets, bool& mayGoOn) {
  std::size_t longest = 0;
  for (const std::string& s : secrets) {
    const Match m = MatchAt(rest, s);
    if (m == Match::kMayGoOn) mayGoOn = true;
    if (m != Match::kWhole) continue;
    const Match end = WordEndsAt(rest, s.size(), whole);
    if (end == Match::kMayGoOn) mayGoOn = true;
    if (end == Match::kWhole && s.size() > longest) longest = s.size();
  }
  return longest;
}

}  // namespace

std::string SecretMask::Take(std::string_view bytes, const std::vector<std::string>& secrets,
                             const std::vector<SecretMarker>& markers) {
  std::string text = std::move(held_);
  held_.clear();
  text.append(bytes);
  std::string out;
  out.reserve(text.size());
  const std::size_t stop = Scan(text, false, secrets, markers, out);
  held_.assign(text, stop);
  return out;
}

std::string SecretMask::End() {
  // Held in a masked word, the bytes are under the mask already given out.
  const bool shown = !held_.empty() && state_ != State::kMasking;
  held_.clear();
  state_ = State::kText;
  wordsLeft_ = 0;
  onlyKnown_ = false;
  echo_.clear();
  return shown ? std::string(kMask) : std::string();
}

std::string SecretMask::MaskEcho(std::string echo, const std::vector<std::string>& secrets,
                                 const std::vector<SecretMarker>& markers) {
  std::string out;
  if (!held_.empty()) {
    const std::string text = std::move(held_);
    held_.clear();
    Scan(text, true, secrets, markers, out);
  }
  if (echo.empty()) return out;
  state_ = State::kEcho;
  echo_ = std::move(echo);
  return out;
}

std::string SecretMask::MaskText(std::string_view text, const std::vector<std::string>& secrets,
                                 const std::vector<SecretMarker>& markers) {
  SecretMask mask;
  std::string out;
  out.reserve(text.size());
  mask.Scan(text, true, secrets, markers, out);
  return out;
}

std::size_t SecretMask::Scan(std::string_view text, bool whole,
                             const std::vector<std::string>& secrets,
                             const std::vector<SecretMarker>& markers, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    switch (state_) {
      case State::kEcho: {
        const Match m = MatchAt(rest, echo_);
        if (m == Match::kMayGoOn && !whole) return i;
        state_ = State::kText;
        if (m != Match::kNone) {
          // The echo, or at the text's end a start of it.
          out += kMask;
          i += std::min(echo_.size(), rest.size());
        }
        echo_.clear();
        continue;
      }
      case State::kMasking:
        if (EndsWord(c) || (whole && ClosesQuote(text, i))) {
          state_ = State::kText;
          continue;
        }
        ++i;
        continue;
      case State::kPlainWord:
        if (EndsWord(c)) {
          state_ = State::kText;
          continue;
        }
        out += c;
        ++i;
        continue;
      case State::kSkipWord:
        if (EndsLine(c)) {
          state_ = State::kText;
          continue;
        }
        if (c == ' ') {
          --wordsLeft_;
          state_ = State::kGap;
        }
        out += c;
        ++i;
        continue;
      case State::kGap: {
        if (c == ' ') {
          out += c;
          ++i;
          continue;
        }
        if (EndsLine(c)) {
          state_ = State::kText;
          continue;
        }
        if (wordsLeft_ > 0) {
          state_ = State::kSkipWord;
          continue;
        }
        // The word the marker points at.
        const Match masked = MatchAt(rest, kMask);
        bool mayGoOn = false;
        const std::size_t secret = SecretFillingWord(rest, whole, secrets, mayGoOn);
        if ((mayGoOn || masked == Match::kMayGoOn) && !whole) return i;
        if (masked == Match::kWhole) {
          // Masked before: what follows the mask stays.
          out += kMask;
          i += kMask.size();
          state_ = State::kText;
          continue;
        }
        if (secret > 0) {
          out += kMask;
          i += secret;
          state_ = State::kText;
          continue;
        }
        if (onlyKnown_) {
          state_ = State::kPlainWord;
          continue;
        }
        // Given out as the mask at its first byte, then swallowed.
        out += kMask;
        state_ = State::kMasking;
        ++i;
        continue;
      }
      case State::kText: {
        const SecretMarker* marker = nullptr;
        bool mayGoOn = false;
        for (const SecretMarker& k : markers) {
          const Match m = MatchAt(rest, k.text);
          mayGoOn = mayGoOn || m == Match::kMayGoOn;
          if (m == Match::kWhole && (marker == nullptr || k.text.size() > marker->text.size())) {
            marker = &k;
          }
        }
        if (mayGoOn && !whole) return i;
        if (marker == nullptr) {
          out += c;
          ++i;
          continue;
        }
        out += marker->text;
        i += marker->text.size();
        state_ = State::kGap;
        wordsLeft_ = marker->wordsBefore;
        onlyKnown_ = marker->onlyKnown;
        continue;
      }
    }
  }
  return text.size();
}

}  // namespace quorvik
