// UTF-8 as a caller's terminal sends it, taken one byte at a time as the line delivers them.
#pragma once
#include <cstdint>
#include <optional>

namespace velmor {

// The part of a character of several bytes that has come so far.
struct Utf8Reading {
  char32_t partial = 0;
  uint8_t still_needed = 0;  // continuation bytes still to come
  uint8_t length = 0;        // bytes of the whole character
};

// Takes the next byte and gives the character it completes. Nothing while a character is incomplete,
// for a byte that belongs to no character, and for a malformed one (an overlong form, a surrogate,
// beyond U+10FFFF). A byte that is no continuation drops an incomplete character and starts afresh.
std::optional<char32_t> utf8_take(Utf8Reading& reading, uint8_t byte);

}  // namespace velmor
