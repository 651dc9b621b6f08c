// The PC's sixteen text colours by name, in attribute order: the first eight are also the
// backgrounds, the last eight the bright forms of the first; and the attribute byte they make.
#pragma once
#include <cstdint>

namespace velmor {

enum PcColour : int16_t {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  light_grey,
  dark_grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  white,
};

// What an attribute adds to its colours.
struct AttributeLook {
  bool blink = false;
};

// The attribute of a foreground on a background (one of the first eight colours), as the local
// screen's cells and text colour hold it: bits 0-3 the foreground, 4-6 the background, 7 blink.
// attribute(light_red, black, {.blink = true}).
constexpr uint8_t attribute(PcColour fore, PcColour back, AttributeLook look = {}) {
  return static_cast<uint8_t>((look.blink ? 0x80 : 0) | ((back & 0x07) << 4) | (fore & 0x0F));
}

// What a cleared PC screen shows: light grey on black.
inline constexpr uint8_t plain_attribute = attribute(light_grey, black);

}  // namespace velmor
