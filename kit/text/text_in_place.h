// Raising as the kit's upper_case does it (only a to z change case), a character at a time, and the
// start of a text as a number to sort by.
#pragma once
#include <cstdint>
#include <string_view>

namespace velmor {

// Without a branch, so that the loops that raise whole fields run many bytes at a time.
inline char raised(char c) { return static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 'a' - 'A' : 0)); }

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
