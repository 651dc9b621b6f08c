#include "kit/screen/pc_services.h"

#include <algorithm>

namespace velmor {

void set_local_display(Kit& kit, bool on) {
  kit.session.local_display = on;
  kit.os.screen().hidden = !on;
  ++kit.os.screen().changes;  // the terminal is drawn again, or blanked
}

CellPlace step_back(CellPlace from) {
  if (from.col > 1) {
    --from.col;
  } else if (from.row > 1) {
    --from.row;
    from.col = ScreenModel::cols;
  }
  return from;
}

CellPlace local_backspace(Kit& kit) {
  ScreenModel& s = kit.os.screen();
  const CellPlace erased = step_back({static_cast<int16_t>(s.row), static_cast<int16_t>(s.col)});
  const auto [r, c] = erased;
  // A teletype space keeps the cell's attribute and moves the cursor on, wrapping after column 80;
  // the erased cell is never on the last row's last column, so nothing scrolls.
  screen_put(s, r, c, ' ', cell_at(s, r, c).attr);
  if (c == ScreenModel::cols)
    screen_move_cursor(s, r + 1, 1);
  else
    screen_move_cursor(s, r, c + 1);
  return erased;
}

// DOS gives the major version in one byte and has no minor version to report on Linux.
DosVersion dos_version(Kit& kit) {
  const auto major = static_cast<int16_t>(std::clamp(kit.os.dos_major_version(), 0, 255));
  return {.major = major == 0 ? int16_t{1} : major, .minor = 0};
}

void keyboard_flush(Kit& kit) { kit.os.local_flush_keys(); }

}  // namespace velmor
