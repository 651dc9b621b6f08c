/*
 * Carries out the sysop's function keys from one table, which also holds the legend and help
 * texts, so a key and its description stay together. serve_sysop_key looks up the pressed key and
 * calls its row's handler, which changes the session record or starts the chat, the shell or the
 * session's end. A handler returns true only when the key ends a running chat; false means that
 * input simply goes on.
 */
#include "kit/session/sysop_keys.h"

#include <algorithm>

#include "kit/screen/pc_services.h"
#include "kit/screen/status_lines.h"
#include "kit/session/session_end.h"
#include "kit/session/sysop_chat.h"
#include "kit/session/sysop_shell.h"

namespace velmor {
namespace {

// The minutes add up over repeated keys: from 0, two presses of Up give -10, and one Down then
// brings it to -5. The status lines are redrawn at once to show the change.
bool adjust_time(Kit& kit, int minutes) {
  kit.session.time_adjustment = static_cast<int16_t>(kit.session.time_adjustment + minutes);
  status_refresh(kit);
  return false;
}

// The level moves by one step at a time and no limit is applied here.
bool adjust_level(Kit& kit, int step) {
  kit.session.security_level += step;
  status_refresh(kit);
  return false;
}

// Up and Down count against the time used: Up gives five minutes more.
bool more_time(Kit& kit, const SysopKey&) { return adjust_time(kit, -5); }
bool less_time(Kit& kit, const SysopKey&) { return adjust_time(kit, 5); }
bool higher_level(Kit& kit, const SysopKey&) { return adjust_level(kit, 1); }
bool lower_level(Kit& kit, const SysopKey&) { return adjust_level(kit, -1); }

// The table stands below the handlers it points to, so they reach it through sysop_keys().
bool show_or_hide_legend(Kit& kit, const SysopKey&) {
  legend_toggle(kit, sysop_keys());
  return false;
}

// F3, F4 and F7: the key's mark turns, and the legend is shown with it afterwards.
bool toggle_mark(Kit& kit, const SysopKey& row) {
  // The row names the flag to turn through a pointer to member, so one handler serves several
  // keys. A row that uses this handler must set mark, since it is followed without a check.
  kit.session.*row.mark = !(kit.session.*row.mark);
  // Makes legend_toggle draw the legend anew; with the flag still set, a legend already on view
  // would be switched off instead.
  kit.screen.legend_shown = false;
  legend_toggle(kit, sysop_keys());
  return false;
}

bool shell(Kit& kit, const SysopKey&) {
  sysop_shell(kit);
  return false;
}

// There is no return value because session_end never comes back: it throws ProgramExit, which must
// pass through serve_sysop_key and its callers up to run_with_endings.
bool throw_out(Kit& kit, const SysopKey&) { session_end(kit, SessionEndReason::sysop_dumped); }

bool switch_display(Kit& kit, const SysopKey&) {
  toggle_local_display(kit);
  return false;
}

bool chat(Kit& kit, const SysopKey&) {
  // sysop_chat keeps input.chat set while it runs, so F10 pressed during a chat does nothing
  // rather than nesting a second one.
  if (!kit.input.chat) sysop_chat(kit);
  return false;
}

// Outside a chat this gives false, the same answer as for a key that has no row.
bool end_chat(Kit& kit, const SysopKey&) { return kit.input.chat; }

// Alt-X and Alt-N set PCBoard's instruction for after the door, or clear it again.
void toggle_sysop_instruction(Kit& kit, const char* instruction) {
  // Only sessions that came from one of these two drop files have the instruction; with another
  // kind both keys leave sysop_flag alone.
  const DropKind kind = kit.session.drop_file_kind;
  if (kind != DropKind::pcboard_sys && kind != DropKind::users_sys) return;
  // The one flag holds one instruction at a time: Alt-X over "N" replaces it with "X", and a
  // second Alt-X sets it back to a blank.
  kit.session.sysop_flag = kit.session.sysop_flag == instruction ? " " : instruction;
  if (kit.session.local_display) status_refresh(kit);
}

bool next_instruction(Kit& kit, const SysopKey&) {
  toggle_sysop_instruction(kit, "N");
  return false;
}

bool dos_instruction(Kit& kit, const SysopKey&) {
  toggle_sysop_instruction(kit, "X");
  return false;
}

// In the legend's order. The PCBoard legend has always had one blank more after DOS.
// clang-format off
constexpr SysopKey table[] = {
    {.key = Key::alt_n, .act = next_instruction, .legend_row = LegendRow::row_24, .pcboard_legend = "ALT-N = NEXT",
     .help_keys = "Alt-X, Alt-N", .help = "PCBoard's instruction for after the door (to DOS, next caller), or none"},
    {.key = Key::alt_x, .act = dos_instruction, .legend_row = LegendRow::row_24, .pcboard_legend = "ALT-X = DOS "},
    {.key = Key::up, .act = more_time, .legend_row = LegendRow::row_24, .legend = "\x18 = Add Time",
     .pcboard_legend = "\x18 = Time+",
     .help_keys = "Up, Down", .help = "five minutes more, or less, for the caller"},
    {.key = Key::down, .act = less_time, .legend_row = LegendRow::row_24, .legend = "\x19 = Subtract Time",
     .pcboard_legend = "\x19 = Time-"},
    {.key = Key::right, .act = higher_level, .legend_row = LegendRow::row_24, .legend = "\x1a = Add Level",
     .pcboard_legend = "\x1a = Level+",
     .help_keys = "Right, Left", .help = "security level up or down by one"},
    {.key = Key::left, .act = lower_level, .legend_row = LegendRow::row_24, .legend = "\x1b = Subtract Level",
     .pcboard_legend = "\x1b = Level-"},
    {.key = Key::f3, .act = toggle_mark, .legend_row = LegendRow::row_25, .legend = "F3=Print",
     .mark = &SessionRecord::printer_flag,
     .help_keys = "F3, F4, F7", .help = "printer, page bell and caller alarm marks"},
    {.key = Key::f4, .act = toggle_mark, .legend_row = LegendRow::row_25, .legend = "F4=Page",
     .mark = &SessionRecord::page_bell_flag},
    {.key = Key::f5, .act = shell, .legend_row = LegendRow::row_25, .legend = "F5=Shell",
     .help_keys = "F5", .help = "a shell ($SHELL, else /bin/sh); leave it to come back"},
    {.key = Key::f7, .act = toggle_mark, .legend_row = LegendRow::row_25, .legend = "F7=Alarm",
     .mark = &SessionRecord::caller_alarm_flag},
    {.key = Key::f8, .act = throw_out, .legend_row = LegendRow::row_25, .legend = "F8=Dump",
     .help_keys = "F8", .help = "ends the visit, with the farewell and the write-back"},
    {.key = Key::f9, .act = switch_display, .legend_row = LegendRow::row_25, .legend = "F9=Display",
     .help_keys = "F9", .help = "local display off and on (the caller's screen is kept, and comes back)"},
    {.key = Key::f10, .act = chat, .legend_row = LegendRow::row_25, .legend = "F10=Chat",
     .help_keys = "F10", .help = "chat with the caller; ESC ends it"},
    {.key = Key::home, .act = show_or_hide_legend,  // the caller status names it: HOME=Help
     .help_keys = "Home", .help = "the key legend on the status lines, and back"},
    {.key = Key::esc, .act = end_chat},
};
// clang-format on

}  // namespace

// The view is of a constant table that lasts as long as the program, so it may be kept. Its order
// is the order of the legend.
std::span<const SysopKey> sysop_keys() { return table; }

// The screen that comes back is the caller's as it stands now: its cells were kept while it was off.
void toggle_local_display(Kit& kit) {
  set_local_display(kit, !kit.session.local_display);
  if (kit.session.local_display) status_refresh(kit);
}

// False covers both a key without a row and one that was served without ending a chat, so the
// result can't be used to tell whether the key was known.
bool serve_sysop_key(Kit& kit, Key key) {
  // The first row with the key wins, so a second row for the same key would never be reached.
  const auto row = std::find_if(std::begin(table), std::end(table), [key](const SysopKey& k) { return k.key == key; });
  return row != std::end(table) && row->act(kit, *row);
}

}  // namespace velmor
