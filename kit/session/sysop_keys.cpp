#include "kit/session/sysop_keys.h"

#include "kit/screen/status_lines.h"
#include "kit/screen/pc_services.h"
#include "kit/session/session_end.h"
#include "kit/session/sysop_chat.h"
#include "kit/session/sysop_shell.h"

namespace velmor {
namespace {

// F3, F4 and F7: the toggle is always shown on the legend afterwards.
void toggle_and_show_legend(Kit& kit, bool& flag) {
  flag = !flag;
  kit.screen.legend_shown = false;
  legend_toggle(kit);
}

// Alt-X and Alt-N set PCBoard's instruction for after the door, or clear it again.
void toggle_sysop_instruction(Kit& kit, const char* instruction) {
  const DropKind kind = kit.session.drop_file_kind;
  if (kind != DropKind::pcboard_sys && kind != DropKind::users_sys) return;
  kit.session.sysop_flag = kit.session.sysop_flag == instruction ? " " : instruction;
  if (kit.session.local_display) status_refresh(kit);
}

}  // namespace

// The screen that comes back is the caller's as it stands now: its cells were kept while it was off.
void toggle_local_display(Kit& kit) {
  set_local_display(kit, !kit.session.local_display);
  if (kit.session.local_display) status_refresh(kit);
}

bool serve_sysop_key(Kit& kit) {
  SessionRecord& session = kit.session;
  switch (kit.input.last_key_code) {
    case key_code::up: session.time_adjustment = static_cast<int16_t>(session.time_adjustment - 5); status_refresh(kit); break;
    case key_code::down: session.time_adjustment = static_cast<int16_t>(session.time_adjustment + 5); status_refresh(kit); break;
    case key_code::left: --session.security_level; status_refresh(kit); break;
    case key_code::right: ++session.security_level; status_refresh(kit); break;
    case key_code::home: legend_toggle(kit); break;
    case key_code::f3: toggle_and_show_legend(kit, session.printer_flag); break;
    case key_code::f4: toggle_and_show_legend(kit, session.page_bell_flag); break;
    case key_code::f5: sysop_shell(kit); break;
    case key_code::f7: toggle_and_show_legend(kit, session.caller_alarm_flag); break;
    case key_code::f8: session_end(kit, SessionEndReason::sysop_dumped);
    case key_code::f9: toggle_local_display(kit); break;
    case key_code::f10:
      if (!kit.input.chat) sysop_chat(kit);
      break;
    case key_code::esc:
      if (kit.input.chat) {
        kit.input.last_input = esc_string;
        return true;
      }
      break;
    case key_code::alt_x: toggle_sysop_instruction(kit, "X"); break;
    case key_code::alt_n: toggle_sysop_instruction(kit, "N"); break;
    default: break;
  }
  return false;
}

}  // namespace velmor
