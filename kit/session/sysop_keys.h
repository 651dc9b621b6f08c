// The sysop's keys on the local keyboard while the door waits for input.
#pragma once
#include <cstdint>

#include "kit/kit.h"

namespace velmor {

// Key codes as the key-code decoder gives them (scan code in the high byte).
namespace key_code {
constexpr int16_t esc = 27;
constexpr int16_t alt_x = 45 * 256;
constexpr int16_t alt_n = 49 * 256;
constexpr int16_t f3 = 61 * 256;
constexpr int16_t f4 = 62 * 256;
constexpr int16_t f5 = 63 * 256;
constexpr int16_t f7 = 65 * 256;
constexpr int16_t f8 = 66 * 256;
constexpr int16_t f9 = 67 * 256;
constexpr int16_t f10 = 68 * 256;
constexpr int16_t home = 71 * 256;
constexpr int16_t up = 72 * 256;
constexpr int16_t left = 75 * 256;
constexpr int16_t right = 77 * 256;
constexpr int16_t down = static_cast<int16_t>(80 * 256);
}  // namespace key_code

// Acts on kit.input.last_key_code. True when the key ends the current input call at once
// (ESC during a chat, which leaves the ESC string in last input).
bool serve_sysop_key(Kit& kit);

// F9: switches the local display off (the sysop's terminal goes blank, while the local screen's cells
// still follow the caller's screen) or on again (that screen as it stands, with the status lines).
void toggle_local_display(Kit& kit);

}  // namespace velmor
