#include "kit/text/string_functions.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace velmor {

std::string trim_blanks(std::string_view text) { return std::string(blanks_trimmed(text)); }

std::string_view blanks_trimmed(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  return without_end_blanks(text.substr(first));
}

std::string_view without_end_blanks(std::string_view text) {
  // The index's fields end in many blanks (a title of 40 characters in 80), so they are passed over
  // eight at a time, and the blanks ending the last eight are counted in one step rather than in a
  // loop whose length the processor cannot guess.
  constexpr uint64_t eight_blanks = 0x2020202020202020u;
  size_t end = text.size();
  for (uint64_t eight; end >= 8; end -= 8) {
    std::memcpy(&eight, text.data() + end - 8, 8);
    if (eight == eight_blanks) continue;
    // The bytes that are not blanks are the nonzero bytes of `differs`; the text's last byte is its
    // highest byte on a little-endian processor.
    const uint64_t differs = eight ^ eight_blanks;
    const int ending_blanks =
        (std::endian::native == std::endian::little ? std::countl_zero(differs) : std::countr_zero(differs)) / 8;
    return text.substr(0, end - static_cast<size_t>(ending_blanks));
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string text_mid(std::string_view text, size_t start, size_t count) {
  if (start < 1 || start > text.size()) return "";
  return std::string(text.substr(start - 1, count));
}

std::string text_right(std::string_view text, size_t count) {
  return std::string(count >= text.size() ? text : text.substr(text.size() - count));
}

std::string without_last(std::string_view text, size_t count) {
  return std::string(count >= text.size() ? std::string_view() : text.substr(0, text.size() - count));
}

}  // namespace velmor
