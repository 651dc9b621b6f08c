#include "kit/dropfiles/tribbs_sys.h"

#include <array>

#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/dropfiles/text_drop_files.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

using namespace line_rule;

// Lines 1 to 18, in order. Lines 2, 5, 6, 13, 14 and 18 have a further step of their own (see
// finish_lines), and lines 13 and 14 are written by tribbs_sys_text.
constexpr std::array<LineRule, tribbs_sys_lines> line_rules{
    number(&S::user_record_number),  // 1
    text(&S::user_name),             // 2
    text(&S::password),              // 3
    security_level,                  // 4
    text(&S::expert_mode),           // 5
    yes_no(&S::ansi_flag),           // 6
    minutes_left,                    // 7
    text(&S::home_phone),            // 8
    text(&S::city),                  // 9
    text(&S::birth_date),            // 10
    number(&S::node_number),         // 11
    number(&S::com_port),            // 12
    text(&S::connect_speed),         // 13
    text(&S::locked_speed),          // 14
    kept_text,                       // 15
    yes_no(&S::error_corrected),     // 16
    text(&S::bbs_name),              // 17
    kept_text,                       // 18
};

// The steps that lines 2, 5, 6, 13, 14 and 18 take beyond their plain reading, and the login that
// the file does not give.
void finish_lines(SessionRecord& s, const LocalTime& now) {
  if (s.user_name.find(' ') != std::string::npos) s.first_name = s.user_name.substr(0, s.user_name.find(' '));
  s.expert_mode = trim_blanks(s.expert_mode);
  // The file has no colour line: an ANSI caller gets colour, or every caller of the board would be
  // shown in monochrome.
  s.colour_flag = s.ansi_flag;
  if (s.connect_speed == "0") s.connect_speed = "LOCAL";
  if (s.locked_speed == "0") s.locked_speed = s.connect_speed;
  s.kept_lines[18] = trim_blanks(kept_line(s, 18));
  take_call_of_unknown_start(s, now);
}

// The sysop's name from line 18: first and last name split at the first blank. An empty line (a
// short file) leaves the configured name; the line goes back as it was read.
void take_sysop_name(KitConfig& c, const std::string& name) {
  if (name.empty()) return;
  c.sysop_name = name;
  const size_t blank = name.find(' ');
  if (blank == std::string::npos) return;
  c.sysop_first_name = name.substr(0, blank);
  c.sysop_last_name = name.substr(blank + 1);
}

}  // namespace

void parse_tribbs_sys(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  take_lines(s, lines, line_rules, {.location = drop_location::tribbs_sys, .trimmed = false});
  finish_lines(s, now);
}

std::string tribbs_sys_text(const SessionRecord& s) {
  std::vector<std::string> lines = written_lines(s, line_rules);
  if (s.connect_speed == "LOCAL") lines[12] = "0";
  if (s.locked_speed == "LOCAL") lines[13] = "0";
  return drop_file_text(s, lines);
}

void read_tribbs_sys(Kit& kit, const DropFileFormat& format) {
  read_text_drop_file(kit, format.read_location, parse_tribbs_sys);
  take_sysop_name(kit.config, kept_line(kit.session, 18));
}

}  // namespace velmor
