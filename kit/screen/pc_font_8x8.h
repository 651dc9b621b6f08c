// The PC's 8 x 8 character glyphs, in character-code order, kept as data because Linux has no
// ROM font to read. Remade by tools/make_pc_font.py from a console font.
#pragma once
#include <array>
#include <cstdint>

namespace velmor {

// Eight rows from the top; in each byte the most significant bit is the leftmost pixel.
using Glyph8x8 = std::array<uint8_t, 8>;

extern const std::array<Glyph8x8, 256> pc_font_8x8;

}  // namespace velmor
