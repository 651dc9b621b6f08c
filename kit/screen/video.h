// The small PC and DOS services of the kit's screen side: the local backspace, the DOS version and
// the keyboard flush.
#pragma once
#include <cstdint>

#include "kit/kit.h"

namespace velmor {

// One place back from (row, col): the last column of the row above from column 1; the top-left
// corner stays.
void step_back(int16_t& row, int16_t& col);

// Erases the character before the local screen's cursor (the last column of the row above when the
// cursor is in column 1; nothing moves at the top-left corner) and gives the erased cell, 1-based.
void local_backspace(Kit& kit, int16_t& row, int16_t& col);

// The DOS version the platform reports; a major version of 0 is given as 1.
void dos_version(Kit& kit, int16_t& major, int16_t& minor);

// Empties the local keyboard's buffer.
void keyboard_flush(Kit& kit);

}  // namespace velmor
