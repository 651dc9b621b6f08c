#include "kit/screen/status_lines.h"

#include <algorithm>

#include "kit/dropfiles/session_time.h"
#include "kit/screen/attributes.h"

namespace velmor {
namespace {

constexpr uint8_t black_on_grey = attribute(black, light_grey);
constexpr uint8_t yellow_on_red = attribute(yellow, red);
constexpr uint8_t blinking_black_on_grey = attribute(black, light_grey, {.blink = true});
constexpr uint8_t white_on_black = attribute(white, black);

bool is_pcboard(const Kit& kit) {
  return kit.session.drop_file_kind == DropKind::pcboard_sys || kit.session.drop_file_kind == DropKind::users_sys;
}

// Opens the whole screen for drawing rows 24 and 25 and blanks them; writes the node number.
int begin_status_rows(Kit& kit) {
  ScreenModel& s = kit.os.screen();
  screen_set_window(s, 1, ScreenModel::rows);
  s.cursor_visible = false;
  screen_fill_rows(s, 24, 25, black_on_grey);
  std::string node = std::to_string(kit.session.node_number);
  // A one-digit number takes a blank, so nodes 5 and 12 both fill two columns and the next text
  // starts at column 3; node 123 pushes it to column 4.
  if (kit.session.node_number < 10) node += ' ';
  screen_put_text(s, 24, 1, node, yellow_on_red);
  return 1 + static_cast<int>(node.size());
}

// Has to follow every begin_status_rows: with the window left at 25 rows, later text would scroll
// the status rows along. The cursor goes to the kit's own position, whatever the drawing did to
// the model's.
void end_status_rows(Kit& kit) {
  ScreenModel& s = kit.os.screen();
  screen_set_window(s, 1, last_text_row);
  s.attr = white_on_black;
  screen_move_cursor(s, kit.screen.cursor_row, kit.screen.cursor_col);
  s.cursor_visible = true;
}

// Minutes right-aligned so that they end at column 73.
void put_minutes(ScreenModel& s, int row, int16_t minutes) {
  std::string text = std::to_string(minutes);
  // 45 becomes " 45" in columns 71 to 73; 1234 starts one column earlier and fills 70 to 73.
  const size_t width = minutes > 999 ? 4 : 3;
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  screen_put_text(s, row, minutes > 999 ? 70 : 71, text, black_on_grey);
}

// The minutes used as the status line can hold them in its four columns: a BBS that writes lifetime
// minutes where the login time belongs gives any figure, which must not run over the next fields.
int16_t minutes_used_shown(int16_t minutes_used) { return std::clamp<int16_t>(minutes_used, -99, 9999); }

void draw_caller_status(Kit& kit) {
  const SessionRecord& r = kit.session;
  ScreenModel& s = kit.os.screen();
  int col = begin_status_rows(kit);
  // After a periodic refresh has drawn over the legend, the next toggle must bring it up again,
  // not close one that is gone.
  kit.screen.legend_shown = false;

  const bool corrected = !r.local_session && r.error_corrected;
  const std::string who = "(" + r.connect_speed + (corrected ? "E" : "") + ") " + r.user_name;
  screen_put_text(s, 24, col, who, black_on_grey);
  const int who_last = col + static_cast<int>(who.size()) - 1;

  const std::string program = kit.identity.program_title + kit.identity.version;
  // A 20-character title starts at (79 - 20) / 2 = 29. If the caller's text ends at column 34, the
  // title moves to 36, which leaves one blank between them.
  int program_col = (79 - static_cast<int>(program.size())) / 2;
  if (who_last >= program_col) program_col = who_last + 2;
  screen_put_text(s, 24, program_col, program, black_on_grey);

  // Written after the name and title, so these fields win the columns that a long name and title
  // run into.
  put_minutes(s, 24, minutes_used_shown(r.minutes_used));
  if (is_pcboard(kit)) screen_put_text(s, 24, 74, r.sysop_flag.substr(0, 1), blinking_black_on_grey);
  screen_put_text(s, 24, 75, r.login_time_text, black_on_grey);

  screen_put_text(s, 25, 1, r.ansi_flag ? "G" : "A", black_on_grey);
  screen_put_text(s, 25, 3, "(" + r.last_date_on + ")  ", black_on_grey);
  // Nothing sets the number between the parentheses; the line has always read 0 there.
  screen_put_text(s, 25, 15, "Sec(0)=" + std::to_string(r.security_level), black_on_grey);
  const std::string counters = "Times On=" + times_on_text(r.times_on) + "  Up:Dn=" + std::to_string(r.uploads) + ":" +
                               std::to_string(r.downloads);
  screen_put_text(s, 25, 27, counters, black_on_grey);
  screen_put_text(s, 25, 60, "HOME=Help", black_on_grey);
  put_minutes(s, 25, r.minutes_left);
  screen_put_text(s, 25, 75, time_of_day_text(kit.os.now()), black_on_grey);
  end_status_rows(kit);
}

// The blanks before a legend row's first key and between two keys.
struct LegendSpacing {
  std::string_view lead;
  std::string_view gap;
};

// One row of the legend from the keys' rows in the table's order, each key's mark after its text.
std::string legend_text(const Kit& kit, std::span<const SysopKey> keys, LegendRow row, LegendSpacing spacing) {
  std::string text(spacing.lead);
  bool first = true;
  for (const SysopKey& k : keys) {
    const std::string_view shown = is_pcboard(kit) && !k.pcboard_legend.empty() ? k.pcboard_legend : k.legend;
    if (k.legend_row != row || shown.empty()) continue;
    if (!first) text += spacing.gap;
    first = false;
    text += shown;
    if (k.mark != nullptr) text += kit.session.*k.mark ? "[Y]" : "[N]";
  }
  return text;
}

void draw_legend(Kit& kit, std::span<const SysopKey> keys) {
  ScreenModel& s = kit.os.screen();
  const int col = begin_status_rows(kit);
  const LegendSpacing row_24 = is_pcboard(kit) ? LegendSpacing{"", "   "} : LegendSpacing{" ", "     "};
  screen_put_text(s, 24, col, legend_text(kit, keys, LegendRow::row_24, row_24), black_on_grey);
  screen_put_text(s, 25, 1, legend_text(kit, keys, LegendRow::row_25, {"  ", "  "}), black_on_grey);
  end_status_rows(kit);
}

}  // namespace

// An int16_t has at most five digits, so one comma is enough. From 10 to 999 the digits stand
// alone; 7 gives " 7 " and -7 gives "-7 ", both three characters wide.
std::string times_on_text(int16_t times_on) {
  const std::string digits = std::to_string(times_on);
  if (times_on >= 10000) return digits.substr(0, 2) + "," + digits.substr(2);
  if (times_on >= 1000) return digits.substr(0, 1) + "," + digits.substr(1);
  if (times_on >= 10) return digits;
  return (times_on < 0 ? "" : " ") + digits + " ";
}

void status_refresh(Kit& kit) {
  update_session_minutes(kit.session, kit.os.now());
  if (kit.session.local_display) draw_caller_status(kit);
}

void legend_toggle(Kit& kit, std::span<const SysopKey> keys) {
  if (!kit.screen.legend_shown) {
    kit.screen.legend_shown = true;
    if (kit.session.local_display) draw_legend(kit, keys);
  } else {
    kit.screen.legend_shown = false;
    if (kit.session.local_display) status_refresh(kit);
  }
}

}  // namespace velmor
