// Colour-code markup: pairs of code characters colour the text between them, a "*" or "%" before
// the opening code darkens it or makes it blink. Also the kit's colour-number-to-ANSI table.
#pragma once
#include <cstdint>
#include <string>

namespace velmor {

// The 10-character ANSI colour sequences for a foreground and background (ESC "[1;33;" "44m").
// With colour off every sequence is bright white on black.
std::string colour_sequences(bool colour_on, int fore, int back);

// The blink rule: for a colour of 8 or more, the sequences go once more in front and the 13th
// character becomes "5"; for a dark colour the 3rd character becomes "5".
void make_blink(std::string& coloured, bool colour_on, int colour, int back);

// The prefix pre-pass over the plain text: removes every prefixed opening code ("%*~", "*@", ...).
void remove_prefixed_codes(std::string& plain);

// The pair pass over both texts: colours each code pair in the coloured text and deletes the code
// characters from the plain text. fore, back and blink are the base colour of the text.
void colour_pairs(std::string& coloured, std::string& plain, bool colour_on, int fore, int back, bool blink);

}  // namespace velmor
