/*
 * Builds a character from bytes that come one at a time: a lead byte stores its own bits and how
 * many continuations follow, each continuation adds six bits, and the last has the value checked.
 */
#include "pure/utf8.h"

#include <array>

namespace velmor {

std::optional<char32_t> utf8_take(Utf8Reading& reading, uint8_t byte) {
  const bool continuation = (byte & 0xC0) == 0x80;
  if (reading.still_needed > 0 && continuation) {
    reading.partial = (reading.partial << 6) | (byte & 0x3F);
    if (--reading.still_needed > 0) return std::nullopt;
    // The least code point that needs each length: anything below it was written too long.
    constexpr std::array<char32_t, 5> least = {0, 0, 0x80, 0x800, 0x10000};
    const char32_t c = reading.partial;
    if (c < least[reading.length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    return c;
  }
  reading = {};
  if (byte < 0x80) return byte;
  // 0xC3 leaves partial 3; 0xA9 then gives (3 << 6) | 0x29 = 0xE9.
  if ((byte & 0xE0) == 0xC0) reading = {static_cast<char32_t>(byte & 0x1F), 1, 2};
  if ((byte & 0xF0) == 0xE0) reading = {static_cast<char32_t>(byte & 0x0F), 2, 3};
  if ((byte & 0xF8) == 0xF0) reading = {static_cast<char32_t>(byte & 0x07), 3, 4};
  return std::nullopt;
}

}  // namespace velmor
