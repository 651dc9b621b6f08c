// The ANSI colour sequences the kit sends for its colour numbers: ESC "[" intensity ";3" fore ";4"
// back "m", ten characters each, with the PC's colour numbers turned into ANSI's.
#pragma once
#include <string>

namespace velmor {

// The sequence for a foreground 0..15 on a background 0..7 (any other foreground is white, any
// other background black); with colour off, bright white on black whatever the colours. A blinking
// colour has intensity 5; a bright one is sent bright first, then blinking, so that the caller's
// terminal keeps its bold. Whether it is bright is the kit's colour number's, also with colour off.
std::string colour_sequences(bool colour_on, int fore, int back, bool blink = false);

}  // namespace velmor
