/*
 * Tells the caller of the pause, runs the shell between begin_interruption and end_interruption,
 * and renews the idle clock and send limit before writing to the caller again.
 */
#include "kit/session/sysop_shell.h"

#include "kit/screen/output.h"
#include "kit/session/interruption.h"
#include "kit/session/line_open.h"
#include "kit/session/prompts.h"

namespace velmor {

void sysop_shell(Kit& kit) {
  const Interruption saved = begin_interruption(kit);
  new_line(kit, 1);
  output(kit, "Sysop has exited to DOS ...", {.fore = light_red, .newline = true});
  new_line(kit, 1);

  screen_clear(kit.os.screen());
  kit.os.run_shell();
  screen_clear(kit.os.screen());
  // Shell time must not count as the caller's silence: 600 seconds away would exceed a 300-second
  // limit in time_check and end the session.
  kit.watch.last_activity = seconds_since_midnight(kit.os.now());
  update_send_limit(kit);  // the limit set before the shell has run out while the caller waited

  clear_screen(kit);
  new_line(kit, 2);
  output(kit, "I'm back. Thanks for waiting!", {.fore = light_cyan, .newline = true, .centre = true});
  continue_prompt(kit);
  // Needs the state saved at the start, so a return added above would leave the interruption open.
  end_interruption(kit, saved);
}

}  // namespace velmor
