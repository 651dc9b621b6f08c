// Screen save and redraw: the local screen kept as cells while the sysop leaves the door screen
// (chat, DOS shell), and replayed through the output routine so both sides show it again.
#pragma once
#include <array>
#include <cstdint>

#include "kit/kit.h"

namespace velmor {

// 80 x 25 cells row by row from row 1, column 1 (element 0 is cell 1): the character in the low
// byte, the PC attribute in the high byte. The cursor is not part of it.
using SavedScreen = std::array<uint16_t, 2000>;

// Copies the local screen's cells into saved.
void save_screen(Kit& kit, SavedScreen& saved);

// Clears the screen and sends rows 1 to 23 of saved again, on both sides, in runs of one colour.
// The status lines (rows 24 and 25) are not sent; the callers put the cursor back themselves.
void redraw_screen(Kit& kit, const SavedScreen& saved);

}  // namespace velmor
