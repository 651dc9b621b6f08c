#include "kit/session/time_watch.h"

#include "kit/screen/attributes.h"
#include "kit/screen/output.h"
#include "kit/session/line_open.h"
#include "kit/session/session_end.h"
#include "platform/tick_delay.h"

namespace velmor {
namespace {

constexpr int32_t seconds_per_day = 86400;

std::string number_with_leading_blank(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

bool in_reinit_window(int32_t idle) { return (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115); }

// The DOS recovery step for a silent line. On Linux the line stays open: its settings are applied
// again, so no key typed meanwhile is lost or held back and the BBS never sees a hang-up.
void reinitialise_line(Kit& kit) {
  kit.os.line().reinitialise();
  if (kit.os.line().carrier_lost()) carrier_lost_handling(kit);
  kit.session.local_session = false;
}

}  // namespace

void time_check(Kit& kit, int32_t& last_activity) {
  const int32_t now = seconds_since_midnight(kit.os.now());
  if (last_activity < 1) last_activity = now;
  int32_t idle = now - last_activity;
  if (idle < 0) idle += seconds_per_day;  // the caller went quiet before midnight
  int16_t& limit = kit.watch.inactivity_limit;
  if (limit < 60) limit = 300;

  if (idle > limit) {
    new_line(kit, 2);
    std::string text = "Keyboard timeout after" + number_with_leading_blank(limit / 60) + "." +
                       std::to_string((limit % 60) * 100 / 60) + " minutes . . .";
    output(kit, text, {.fore = light_red, .beep = true, .newline = true, .centre = true});
    tick_delay(kit.os, 3);
    session_end(kit, SessionEndReason::caller_idle);
  }
  if (kit.session.minutes_left < 2) {
    new_line(kit, 1);
    output(kit, "Sorry, but your time has expired!",
           {.fore = light_red, .beep = true, .newline = true, .centre = true});
    session_end(kit, SessionEndReason::time_used_up);
  }
  screen_move_cursor(kit.os.screen(), kit.screen.cursor_row, kit.screen.cursor_col);
  update_send_limit(kit);
  const bool local = kit.session.local_session && kit.session.connect_speed == "LOCAL";
  if (in_reinit_window(idle) && !local) reinitialise_line(kit);
}

void carrier_lost_handling(Kit& kit) {
  if (kit.watch.handling_carrier_loss) return;
  kit.watch.handling_carrier_loss = true;
  kit.watch.carrier_notice_on = false;
  if (kit.session.local_display) {
    clear_screen(kit);
    ScreenModel& s = kit.os.screen();
    s.attr = attribute(light_red, black);
    screen_move_cursor(s, 10, 20);
    screen_write(s, "Carrier lost ...");
    s.attr = attribute(light_cyan, black);
    screen_write(s, " Loading " + kit.config.board_name + crlf_string);
  }
  session_end(kit, SessionEndReason::carrier_lost);
}

void check_carrier_notice(Kit& kit) {
  // A local session has no line, but a hang-up signal (the sysop's terminal went away) ends it too.
  const bool watching = kit.watch.carrier_notice_on || kit.session.local_session;
  if (watching && !kit.watch.handling_carrier_loss && kit.os.line().hangup_seen()) carrier_lost_handling(kit);
}

}  // namespace velmor
