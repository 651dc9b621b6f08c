// PC text attributes and the kit's colour pairs: bits 0-3 of an attribute are the foreground, bits 4-6
// the background and bit 7 blink, which the kit writes as foreground + 16.
#pragma once
#include <cstdint>

#include "kit/screen/pc_colours.h"

namespace velmor {

// What an attribute adds to its colours.
struct AttributeLook {
  bool blink = false;
};

// The attribute of a foreground on a background (one of the first eight colours), as the local
// screen's cells and text colour hold it: attribute(light_red, black, {.blink = true}).
constexpr uint8_t attribute(PcColour fore, PcColour back, AttributeLook look = {}) {
  return static_cast<uint8_t>((look.blink ? 0x80 : 0) | ((back & 0x07) << 4) | (fore & 0x0F));
}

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
