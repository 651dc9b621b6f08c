// The PC's character set, code page 437: the glyph that each of the 256 codes shows on the screen.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor {

// The Unicode code point of the glyph the PC shows for a code (0 shows as a blank).
char32_t cp437_glyph(uint8_t code);

// Appends the glyph the PC shows for a code, in UTF-8, as today's terminals take text.
void append_glyph_utf8(std::string& out, uint8_t code);

// The code 1..255 whose glyph is this code point, if there is one.
std::optional<uint8_t> cp437_code_of(char32_t glyph);

// CP437 bytes as a UTF-8 terminal must get them to show what the PC shows: every byte above 127 as
// its glyph; ASCII and the control codes, which act rather than show, as they are.
std::string utf8_of_cp437(std::string_view bytes);

// The code a typed character stands for: ASCII as itself, any other character only as the code of
// the upper half that shows it (a glyph of a control code stands for no key; the code is the key).
std::optional<uint8_t> cp437_typed_code(char32_t ch);

}  // namespace velmor
