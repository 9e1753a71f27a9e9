#include "channel/secret_mask.h"

namespace quorvik {
namespace {

bool EndsWord(char c) {
  return c == ' ' || c == '\r' || c == '\n';
}

// Where `pattern` stands against the rest of the text: the whole of it
// (kWhole), the rest being a start of it (kMayGoOn) or neither.
enum class Match { kNone, kMayGoOn, kWhole };

Match MatchAt(std::string_view rest, std::string_view pattern) {
  if (pattern.empty()) return Match::kNone;
  if (pattern.size() > rest.size()) {
    return pattern.substr(0, rest.size()) == rest ? Match::kMayGoOn : Match::kNone;
  }
  return rest.substr(0, pattern.size()) == pattern ? Match::kWhole : Match::kNone;
}

// The length of the longest secret that stands whole at the start of rest
// (0 for none); mayGoOn is set when rest is the start of a longer one.
std::size_t LongestSecret(std::string_view rest, const std::vector<std::string>& secrets,
                          bool& mayGoOn) {
  std::size_t longest = 0;
  for (const std::string& s : secrets) {
    const Match m = MatchAt(rest, s);
    mayGoOn = mayGoOn || m == Match::kMayGoOn;
    if (m == Match::kWhole && s.size() > longest) longest = s.size();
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
  markerLeft_ = 0;
  return shown ? std::string(kMask) : std::string();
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
    if (state_ == State::kMasking && EndsWord(c)) {
      state_ = State::kText;
      continue;
    }
    if (state_ == State::kGap) {
      if (c == ' ') {
        out += c;
        ++i;
        continue;
      }
      if (c == '\r' || c == '\n') {
        state_ = State::kText;
        continue;
      }
      if (wordsLeft_ > 0) state_ = State::kSkipWord;
    }
    if (state_ == State::kMasking || state_ == State::kGap) {
      // The masked word, given out as the mask at its first byte and then
      // swallowed. A secret that starts in it is swallowed whole, even past
      // the word's end. A word that starts with the mask was masked before
      // (a text masked twice): what follows the mask stays.
      bool mayGoOn = false;
      const std::size_t secret = LongestSecret(text.substr(i), secrets, mayGoOn);
      const Match masked = state_ == State::kGap ? MatchAt(text.substr(i), kMask) : Match::kNone;
      if ((mayGoOn || masked == Match::kMayGoOn) && !whole) return i;
      if (masked == Match::kWhole) {
        out += kMask;
        i += kMask.size();
        state_ = State::kText;
        continue;
      }
      if (state_ == State::kGap) {
        out += kMask;
        state_ = State::kMasking;
      }
      i += secret > 0 ? secret : 1;
      continue;
    }

    // Text, or a word a marker skips: a secret or a marker may start here.
    // A marker's own bytes go through the secret test like any others
    // (a secret may stand inside one); the marker takes effect after them.
    const std::string_view rest = text.substr(i);
    bool mayGoOn = false;
    const std::size_t secret = LongestSecret(rest, secrets, mayGoOn);
    const SecretMarker* marker = nullptr;
    if (markerLeft_ == 0) {
      for (const SecretMarker& k : markers) {
        const Match m = MatchAt(rest, k.text);
        mayGoOn = mayGoOn || m == Match::kMayGoOn;
        if (m == Match::kWhole && (marker == nullptr || k.text.size() > marker->text.size())) {
          marker = &k;
        }
      }
    }
    if (mayGoOn && !whole) return i;
    if (marker != nullptr) {
      markerLeft_ = marker->text.size();
      markerWords_ = marker->wordsBefore;
    }
    std::size_t taken = 1;
    if (secret > 0) {
      out += kMask;
      taken = secret;
    } else {
      if (markerLeft_ == 0 && state_ == State::kSkipWord && EndsWord(c)) {
        if (c == ' ') {
          --wordsLeft_;
          state_ = State::kGap;
        } else {
          state_ = State::kText;
        }
      }
      out += c;
    }
    i += taken;
    if (markerLeft_ > 0) {
      if (taken >= markerLeft_) {
        markerLeft_ = 0;
        state_ = State::kGap;
        wordsLeft_ = markerWords_;
      } else {
        markerLeft_ -= taken;
      }
    }
  }
  return text.size();
}

}  // namespace quorvik
