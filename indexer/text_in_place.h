// Trimming and raising as the kit's trim_blanks and upper_case do them (blanks, code 32, are the
// only characters trimmed, only a to z change case), in place: a view, a character.
#pragma once
#include <cstdint>
#include <string_view>

namespace velmor {

inline std::string_view blanks_trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

inline char raised(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first eight bytes of the text (raised, when asked) as one number, padded with zero bytes:
// for texts without a zero byte, such as file names, the numbers order as the texts' starts do,
// and a sort that compares them first seldom needs to look at the texts.
inline uint64_t start_order(std::string_view text, bool raise) {
  uint64_t order = 0;
  for (size_t i = 0; i < 8; ++i) {
    const char c = i < text.size() ? (raise ? raised(text[i]) : text[i]) : '\0';
    order = order << 8 | static_cast<unsigned char>(c);
  }
  return order;
}

}  // namespace velmor
