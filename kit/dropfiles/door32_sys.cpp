#include "kit/dropfiles/door32_sys.h"

#include <algorithm>
#include <array>
#include <limits>

#include "kit/dropfiles/session_time.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

constexpr int16_t location = drop_location::door32_sys;

// Line 10, the caller's terminal.
namespace emulation {
constexpr int16_t ascii = 0;
constexpr int16_t avatar = 2;
}  // namespace emulation

using S = SessionRecord;
using LineReader = void (*)(S&, const std::string&);

// A descriptor number; a line that does not begin with a digit (empty, "-1") names none.
int32_t handle_value(const std::string& line) {
  const int32_t n = int32_value(line, location);
  return line.empty() || line[0] < '0' || line[0] > '9' ? -1 : n;
}

// A number held at the limits of its field when it does not fit, for the lines that hosts write too
// large: WWIV's user record 999999 in line 5 (2004 to 2016) and its seconds in the minutes line 9.
// The file is never written back, so nothing is lost; the sysop's check flags a day or more left.
int16_t held_int16(const std::string& line) {
  constexpr double low = std::numeric_limits<int16_t>::min(), high = std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(std::clamp(round_half_even(leading_number(line)), low, high));
}

// ANSI for every terminal but plain ASCII and AVATAR (whose callers the ANSI query may still find);
// colour for every one but plain ASCII.
void take_emulation(S& s, const std::string& line) {
  s.graphics_text = line;
  const int16_t e = int16_value(line, location);
  s.ansi_flag = e != emulation::ascii && e != emulation::avatar;
  s.colour_flag = e != emulation::ascii;
}

// Lines 1 to 11, in order.
constexpr std::array<LineReader, door32_sys_lines> line_readers{
    [](S& s, const std::string& l) { s.comm_type = int16_value(l, location); },       // 1
    [](S& s, const std::string& l) { s.comm_handle = handle_value(l); },              // 2
    [](S& s, const std::string& l) { s.connect_speed = l; },                          // 3
    [](S&, const std::string&) {},                                                    // 4 the BBS's name
    [](S& s, const std::string& l) { s.user_record_number = held_int16(l); },         // 5
    [](S& s, const std::string& l) { s.user_name = l; },                              // 6
    [](S& s, const std::string& l) { s.alias_name = l; },                             // 7
    [](S& s, const std::string& l) { s.security_level = int32_value(l, location); },  // 8
    [](S& s, const std::string& l) { s.minutes_left_at_start = held_int16(l); },      // 9
    take_emulation,                                                                   // 10
    [](S& s, const std::string& l) { s.node_number = int16_value(l, location); },     // 11
};

// What the file leaves to the door: a local session for comm type 0, port 1 for the serial rules
// when no descriptor serves, the alias where the BBS keeps no real name, the login time.
void finish_lines(S& s, const LocalTime& now) {
  s.com_port = s.comm_type == comm_type::local ? 0 : 1;
  if (s.comm_type == comm_type::local) s.connect_speed = "LOCAL";
  if (s.user_name.empty()) s.user_name = s.alias_name;
  s.local_display = true;
  s.login_time_text = time_of_day_text(now);
  s.login_minute = minutes_of_time_text(s.login_time_text);
}

}  // namespace

void parse_door32_sys(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  for (size_t i = 0; i < door32_sys_lines; ++i)
    line_readers[i](s, i < lines.size() ? trim_blanks(lines[i]) : std::string());
  finish_lines(s, now);
}

}  // namespace velmor
