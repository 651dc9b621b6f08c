#include "kit/screen/video.h"

#include <algorithm>

namespace velmor {

void step_back(int16_t& row, int16_t& col) {
  if (col > 1) {
    --col;
  } else if (row > 1) {
    --row;
    col = ScreenModel::cols;
  }
}

void local_backspace(Kit& kit, int16_t& row, int16_t& col) {
  ScreenModel& s = kit.os.screen();
  auto r = static_cast<int16_t>(s.row);
  auto c = static_cast<int16_t>(s.col);
  step_back(r, c);
  // A teletype space keeps the cell's attribute and moves the cursor on, wrapping after column 80;
  // the erased cell is never on the last row's last column, so nothing scrolls.
  screen_put(s, r, c, ' ', cell_at(s, r, c).attr);
  if (c == ScreenModel::cols)
    screen_move_cursor(s, r + 1, 1);
  else
    screen_move_cursor(s, r, c + 1);
  row = r;
  col = c;
}

// DOS gives the major version in one byte and has no minor version to report on Linux.
void dos_version(Kit& kit, int16_t& major, int16_t& minor) {
  major = static_cast<int16_t>(std::clamp(kit.os.dos_major_version(), 0, 255));
  if (major == 0) major = 1;
  minor = 0;
}

void keyboard_flush(Kit& kit) { kit.os.local_flush_keys(); }

}  // namespace velmor
