// The small PC and DOS services of the kit's screen side: the local display switch, the local
// backspace, the DOS version and the keyboard flush.
#pragma once
#include <cstdint>

#include "kit/kit.h"

namespace velmor {

// A cell of the screen, 1-based.
struct CellPlace {
  int16_t row = 1;
  int16_t col = 1;
};

// Switches the local screen's display on or off (the session's flag with it). Its cells are kept up
// to date either way; only the sysop's terminal stops showing them.
void set_local_display(Kit& kit, bool on);

// One place back: the last column of the row above from column 1; the top-left corner stays.
CellPlace step_back(CellPlace from);

// Erases the character before the local screen's cursor (the last column of the row above when the
// cursor is in column 1; nothing moves at the top-left corner) and gives the erased cell.
CellPlace local_backspace(Kit& kit);

struct DosVersion {
  int16_t major = 0;
  int16_t minor = 0;
};

// The DOS version the platform reports; a major version of 0 is given as 1.
DosVersion dos_version(Kit& kit);

// Empties the local keyboard's buffer.
void keyboard_flush(Kit& kit);

}  // namespace velmor
