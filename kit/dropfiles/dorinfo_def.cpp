#include "kit/dropfiles/dorinfo_def.h"

#include <algorithm>
#include <array>

#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

using namespace line_rule;

// Lines 1 to 13, in order. Lines 4, 5, 8 and 10 have a further step of their own (see
// finish_lines), and lines 4 and 13 are written by dorinfo_def_text.
constexpr std::array<LineRule, dorinfo_def_lines> line_rules{
    text(&S::bbs_name),            // 1
    kept_text,                     // 2
    kept_text,                     // 3
    text(&S::com_port_text),       // 4
    kept_text,                     // 5
    kept_text,                     // 6
    text(&S::first_name),          // 7
    text(&S::last_name),           // 8
    text(&S::city),                // 9
    text(&S::graphics_text),       // 10
    blank_before(security_level),  // 11
    blank_before(minutes_left),    // 12
    kept_text,                     // 13
};

// The speed of line 5: the rate before " BAUD,N,8,1", or the whole line where a package writes the
// rate alone (57600); the port rule, which comes after it, may make the session local.
std::string speed_of_line_5(const std::string& line) { return line.substr(0, line.find(' ')); }

// The node is the x of DORINFOx.DEF, at least 1 (DORINFO.DEF names none).
int16_t node_of_path(const std::string& path) {
  const double x = leading_number(text_mid(text_right(path, 12), 8, 1));
  return static_cast<int16_t>(std::max(x, 1.0));
}

// The steps that lines 5, 4, 8 and 10 take beyond their plain reading, and the node and login that
// the file does not give.
void finish_lines(SessionRecord& s, const LocalTime& now) {
  s.connect_speed = speed_of_line_5(kept_line(s, 5));
  take_port(s);
  s.user_name = s.first_name + " " + s.last_name;
  s.colour_flag = s.graphics_text != "0";
  s.node_number = node_of_path(s.drop_file_path);
  take_call_of_unknown_start(s, now);
}

}  // namespace

void parse_dorinfo_def(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  take_lines(s, lines, line_rules, {.location = drop_location::dorinfo_def});
  finish_lines(s, now);
}

std::string dorinfo_def_text(const SessionRecord& s) {
  std::vector<std::string> lines = written_lines(s, line_rules);
  if (s.local_session) lines[3] = "COM0";
  if (lines[12].empty()) lines.pop_back();
  return crlf_text(lines);
}

}  // namespace velmor
