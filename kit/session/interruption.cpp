/*
 * Keeps screen and cursor across an interruption; the redraw moves the cursor as it sends its
 * runs, so the saved position is put back after it.
 */
#include "kit/session/interruption.h"

#include "kit/screen/output.h"

namespace velmor {

Interruption begin_interruption(Kit& kit) {
  Interruption saved;
  save_screen(kit, saved.screen);
  saved.row = kit.screen.cursor_row;
  saved.col = kit.screen.cursor_col;
  return saved;
}

void end_interruption(Kit& kit, const Interruption& saved) {
  redraw_screen(kit, saved.screen);
  kit.screen.cursor_row = saved.row;
  kit.screen.cursor_col = saved.col;
  output(kit, "", {.row = kit.screen.cursor_row, .col = kit.screen.cursor_col});
}

}  // namespace velmor
