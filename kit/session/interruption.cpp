/*
 * Brackets a chat or a shell: the first call takes a snapshot of screen, cursor and input state,
 * and the second must be given that same snapshot to put them back.
 */
#include "kit/session/interruption.h"

#include <utility>

#include "kit/screen/output.h"

namespace velmor {

Interruption begin_interruption(Kit& kit) {
  Interruption saved;
  save_screen(kit, saved.screen);
  saved.row = kit.screen.cursor_row;
  saved.col = kit.screen.cursor_col;
  saved.reply = kit.input.last_input;
  // Read and cleared in one step, so the interruption itself starts with the rule off.
  saved.newline_suppressed = std::exchange(kit.input.newline_suppressed, false);
  return saved;
}

void end_interruption(Kit& kit, const Interruption& saved) {
  redraw_screen(kit, saved.screen);
  kit.screen.cursor_row = saved.row;
  kit.screen.cursor_col = saved.col;
  output(kit, "", {.row = kit.screen.cursor_row, .col = kit.screen.cursor_col});
  kit.input.last_input = saved.reply;
  kit.input.newline_suppressed = saved.newline_suppressed;
}

}  // namespace velmor
