// PC text attributes and the kit's colour pairs: bits 0-3 of an attribute are the foreground, bits 4-6
// the background and bit 7 blink, which the kit writes as foreground + 16.
#pragma once
#include <cstdint>

#include "pure/pc_colours.h"

namespace velmor {

// The attribute for a foreground 0..31 (16 and above blink) on a background 0..7.
int16_t attribute_from_pair(int16_t fore, int16_t back);

// A foreground and background as the kit numbers them.
struct ColourPair {
  int16_t fore = 0;  // 0..15, plus 16 when it blinks
  int16_t back = 0;  // 0..7
};

// The pair for an attribute.
ColourPair pair_from_attribute(int16_t attr);

}  // namespace velmor
