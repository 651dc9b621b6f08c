// Big letters: a text drawn on the local screen in letters eight rows high, made of a fill character
// along the PC's 8 x 8 glyphs (the "ERROR!" banner). The caller never sees them.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"
#include "kit/screen/attributes.h"

namespace velmor {

// Where the big letters go and what they are made of.
struct BigLetterOptions {
  std::string fill = "";  // its first character draws the letters; the full block when empty
  int16_t row = 1;        // of the top-left corner
  int16_t col = 1;
  uint8_t attr = attribute(white, black);
};

// Draws text along the glyphs, each letter 8 columns wide. Cells under clear pixels stay as they are;
// nothing is clipped but what falls off the screen.
void big_letters(Kit& kit, const std::string& text, const BigLetterOptions& options);

}  // namespace velmor
