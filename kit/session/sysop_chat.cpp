/*
 * Runs a chat between sysop and caller inside an interruption of whatever the door was doing, and
 * keeps its minutes off the caller's time. The local display is forced on meanwhile and then
 * returned to its former state.
 */
#include "kit/session/sysop_chat.h"

#include "kit/dropfiles/session_time.h"
#include "kit/screen/output.h"
#include "kit/screen/pc_services.h"
#include "kit/screen/status_lines.h"
#include "kit/session/caller_input.h"
#include "kit/session/interruption.h"
#include "kit/session/prompts.h"

namespace velmor {
void sysop_chat(Kit& kit) {
  const bool saved_display = kit.session.local_display;
  set_local_display(kit, true);
  const Interruption saved = begin_interruption(kit);
  clear_screen(kit);

  LocalTime t = kit.os.now();
  output(kit, "Sysop CHAT active at " + time_of_day_text(t),
         {.row = kit.screen.cursor_row, .col = kit.screen.cursor_col, .newline = true});
  const int start_minute = minute_of_day(t);
  // While this is set, the sysop's ESC ends the chat and F10 does not start another inside it.
  kit.input.chat = true;
  kit.screen.cursor_row = 3;
  kit.screen.cursor_col = 1;
  // One line after the other, each placed at the kit's cursor, until the sysop's ESC.
  for (bool ended = false;;) {
    screen_move_cursor(kit.os.screen(), kit.screen.cursor_row, kit.screen.cursor_col);
    if (ended) break;
    ended = caller_input(kit, {.echo_fore = light_green, .auto_return = true, .prompt_fore = light_cyan}).ending ==
            InputEnding::chat_ended;
  }

  new_line(kit, 2);
  t = kit.os.now();
  output(kit, "Sysop CHAT ended at " + time_of_day_text(t),
         {.row = kit.screen.cursor_row, .col = kit.screen.cursor_col, .newline = true});
  // From 23:50 (1430) to 00:10 (10) gives -1420, and 1440 more makes 20. Subtracting that from
  // time_adjustment gives the caller 20 minutes back.
  int chat_minutes = minute_of_day(t) - start_minute;
  if (chat_minutes < 0) chat_minutes += 1440;  // the chat ran past midnight
  kit.session.time_adjustment = static_cast<int16_t>(kit.session.time_adjustment - chat_minutes);
  status_refresh(kit);

  // Cleared before continue_prompt, so that ESC there no longer counts as the end of a chat.
  kit.input.chat = false;
  set_local_display(kit, saved_display);
  continue_prompt(kit);
  end_interruption(kit, saved);
}

}  // namespace velmor
