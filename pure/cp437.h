// The PC's character set, code page 437: the glyph that each of the 256 codes shows on the screen.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace velmor {

// The Unicode code point of the glyph the PC shows for a code (0 shows as a blank).
char32_t cp437_glyph(uint8_t code);

// Appends the glyph the PC shows for a code, in UTF-8, as today's terminals take text.
void append_glyph_utf8(std::string& out, uint8_t code);

// The code 1..255 whose glyph is this code point, if there is one.
std::optional<uint8_t> cp437_code_of(char32_t glyph);

}  // namespace velmor
