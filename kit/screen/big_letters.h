// Big letters: a text drawn on the local screen in letters eight rows high, made of a fill character
// along the PC's 8 x 8 glyphs (the "ERROR!" banner). The caller never sees them.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"

namespace velmor {

// Draws text with its top-left at (row, col), each letter 8 columns wide, in the first character of
// fill (the full block when fill is empty) and attr. Cells under clear pixels stay as they are.
// Nothing is clipped but what falls off the screen.
void big_letters(Kit& kit, const std::string& text, const std::string& fill, int16_t row, int16_t col,
                 uint8_t attr);

}  // namespace velmor
