// The PC's sixteen text colours by name, in attribute order: the first eight are also the
// backgrounds, the last eight the bright forms of the first.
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

}  // namespace velmor
