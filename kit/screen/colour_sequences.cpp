#include "kit/screen/colour_sequences.h"

#include "pure/pc_colours.h"

namespace velmor {
namespace {

// ANSI's colour digit for each of the PC's eight colours (the PC counts from blue, ANSI from red).
constexpr char ansi_digit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

std::string sequence(char intensity, int fore, int back) {
  return {'\x1b', '[', intensity, ';', '3', ansi_digit[fore % 8], ';', '4', ansi_digit[back], 'm'};
}

}  // namespace

std::string colour_sequences(bool colour_on, int fore, int back, bool blink) {
  const int f = colour_on && fore >= black && fore <= white ? fore : white;
  const int b = colour_on && back >= black && back <= light_grey ? back : black;
  const std::string steady = sequence(f >= dark_grey ? '1' : '0', f, b);
  if (!blink) return steady;
  const std::string blinking = sequence('5', f, b);
  return fore >= dark_grey ? steady + blinking : blinking;
}

}  // namespace velmor
