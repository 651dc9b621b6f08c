#include "kit/screen/attributes.h"

namespace velmor {

// For foregrounds 0..31 and backgrounds 0..7 the parts do not overlap, so or-ing them is the sum
// 128 (blink) + background x 16 + foreground mod 16; any other value still gives one attribute byte.
int16_t attribute_from_pair(int16_t fore, int16_t back) {
  const int blink = (fore & 0x10) != 0 ? 0x80 : 0;
  return static_cast<int16_t>(blink | ((back & 0x0F) << 4) | (fore & 0x0F));
}

ColourPair pair_from_attribute(int16_t attr) {
  return {.fore = static_cast<int16_t>((attr & 0x0F) + ((attr & 0x80) != 0 ? 16 : 0)),
          .back = static_cast<int16_t>((attr >> 4) & 0x07)};
}

}  // namespace velmor
