// Trimming and raising as the kit's trim_blanks and upper_case do them (blanks, code 32, are the
// only characters trimmed, only a to z change case), in place: a view, a character.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmor {

// A record's fields end in many blanks (a title of 40 characters in 80), so the blanks at the end
// are passed over eight at a time.
inline std::string_view blanks_trimmed(std::string_view text) {
  constexpr uint64_t eight_blanks = 0x2020202020202020u;
  size_t first = 0;
  size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  for (uint64_t eight; end - first >= 8; end -= 8) {
    std::memcpy(&eight, text.data() + end - 8, 8);
    if (eight != eight_blanks) break;
  }
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

// Without a branch, so that the loops that raise whole fields run many bytes at a time.
inline char raised(char c) {
  return static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0));
}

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
