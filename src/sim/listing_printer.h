// LineLayout: the layout of one kind of listing line, written once.
//
// The console finds a listing line by a key text the line holds and takes
// the value at a word number (words counted from 1, separated by runs of
// spaces, a leading space giving an empty first word). A layout states such
// a line as its words with slots in braces:
//
//   constexpr LineLayout kDeviceLine{"device {name} {type} {transport} ... {address}"};
//   static_assert(kDeviceLine.WordOf("address") == 9);
//
// so the word a value lands on is fixed where the line is laid out, and the
// static_assert beside it pins the number the console reads. Fill keeps
// every slot one word: an empty value prints as "-", a space or control
// character inside a value as "_", so no value can shift the words after it.
// A slot may share its word with fixed text ("Port {number}:").
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvik::sim {

class LineLayout {
 public:
  // pattern: words separated by single spaces, no leading or trailing space.
  explicit constexpr LineLayout(std::string_view pattern) : pattern_(pattern) {}

  // The word number (from 1) holding {slot}; 0 when the layout has no such slot.
  constexpr int WordOf(std::string_view slot) const {
    int word = 1;
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
      if (pattern_[i] == ' ') {
        ++word;
      } else if (pattern_[i] == '{') {
        const std::size_t end = pattern_.find('}', i);
        if (pattern_.substr(i + 1, end - i - 1) == slot) return word;
        i = end;
      }
    }
    return 0;
  }

  // The fixed word at number k (from 1), slots left in their braces.
  constexpr std::string_view WordAt(int k) const {
    std::size_t start = 0;
    for (int word = 1; word < k; ++word) {
      start = pattern_.find(' ', start);
      if (start == std::string_view::npos) return {};
      ++start;
    }
    return pattern_.substr(start, pattern_.find(' ', start) - start);
  }

  // The line with the slots filled in order. Aborts when the number of
  // values is not the number of slots: a layout used wrongly is a bug that
  // every listing test meets at once.
  std::string Fill(std::initializer_list<std::string_view> values = {}) const;

 private:
  std::string_view pattern_;
};

}  // namespace quorvik::sim
