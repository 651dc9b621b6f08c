// Colour-code markup: pairs of code characters colour the text between them, a "*" or "%" before
// the opening code darkens it or makes it blink.
#pragma once
#include <cstdint>
#include <string>

#include "kit/screen/colour_sequences.h"

namespace velmor {

// The prefix pre-pass over the plain text: removes every prefixed opening code ("%*~", "*@", ...).
void remove_prefixed_codes(std::string& plain);

// The pair pass over both texts: colours each code pair in the coloured text and deletes the code
// characters from the plain text. fore, back and blink are the base colour of the text.
void colour_pairs(std::string& coloured, std::string& plain, bool colour_on, int fore, int back, bool blink);

}  // namespace velmor
