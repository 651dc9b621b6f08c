#include "kit/dropfiles/callinfo_bbs.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

using namespace line_rule;

// Lines 1 to 36, in order. Lines 2, 6, 11, 18, 28, 29, 33 and 35 have a further step of their own
// (see finish_lines and callinfo_bbs_text).
constexpr std::array<LineRule, callinfo_bbs_lines> line_rules{
    text(&S::user_name),                 // 1
    kept_text,                           // 2
    text(&S::city),                      // 3
    security_level,                      // 4
    minutes_left,                        // 5
    text(&S::graphics_text),             // 6
    text(&S::password),                  // 7
    number(&S::user_record_number),      // 8
    minutes_used,                        // 9
    kept_text,                           // 10
    kept_text,                           // 11
    text(&S::conferences_registered),    // 12
    number(&S::files_downloaded_today),  // 13
    number(&S::daily_download_k_max),    // 14
    number(&S::daily_download_k),        // 15
    kept_int32,                          // 16
    text(&S::home_phone),                // 17
    kept_text,                           // 18
    text(&S::expert_mode),               // 19
    text(&S::default_protocol),          // 20
    text(&S::last_scan_date),            // 21
    number(&S::times_on),                // 22
    number(&S::page_length),             // 23
    kept_text,                           // 24
    number(&S::uploads),                 // 25
    number(&S::downloads),               // 26
    kept_text,                           // 27
    kept_text,                           // 28
    text(&S::com_port_text),             // 29
    text(&S::birth_date),                // 30
    text(&S::locked_speed),              // 31
    kept_text,                           // 32
    kept_text,                           // 33
    kept_text,                           // 34
    number(&S::node_number),             // 35
    kept_text,                           // 36
};

// Line 2's speed codes and the speeds they stand for (Synchronet adds 6 and 7).
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> speed_codes{{{"0", "2400"},
                                                                                    {"1", "300"},
                                                                                    {"2", "1200"},
                                                                                    {"3", "9600"},
                                                                                    {"4", "19200"},
                                                                                    {"5", "LOCAL"},
                                                                                    {"6", "38400"},
                                                                                    {"7", "OTHER"}}};
constexpr std::string_view local_code = "5";

// The speed a code stands for; any other text is a speed as it stands.
std::string speed_of_code(const std::string& code) {
  for (const auto& [c, speed] : speed_codes)
    if (c == code) return std::string(speed);
  return code;
}

// The steps that lines 2, 6, 11, 18, 28, 29, 33 and 35 take beyond their plain reading. A login
// time that is no time of day (WWIV writes 0) is the door's start, as for a DOOR.SYS without one.
void finish_lines(SessionRecord& s, const LocalTime& now) {
  s.connect_speed = speed_of_code(kept_line(s, 2));
  s.colour_flag = s.graphics_text == "COLOR";
  s.login_time_text = trim_blanks(text_mid(kept_line(s, 11), 1, 5));
  if (!is_time_of_day(s.login_time_text)) s.login_time_text = time_of_day_text(now);
  s.login_minute = minutes_of_time_text(s.login_time_text);
  s.last_date_on = text_mid(kept_line(s, 18), 1, 8);
  std::replace(s.last_date_on.begin(), s.last_date_on.end(), '/', '-');
  if (upper_case(kept_line(s, 28)) == "LOCAL") s.connect_speed = "LOCAL";
  take_port(s);
  s.error_corrected = kept_line(s, 33).find("MNP") != std::string::npos;
  s.node_number = std::max<int16_t>(s.node_number, 1);  // an empty line 35 too
  s.local_display = true;
}

}  // namespace

void parse_callinfo_bbs(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  take_lines(s, lines, line_rules, {.location = drop_location::callinfo_bbs});
  finish_lines(s, now);
}

std::string callinfo_bbs_text(const SessionRecord& s) {
  std::vector<std::string> lines = written_lines(s, line_rules);
  // Line 2 goes back as the BBS wrote it, but for a call the door served as local: one that the
  // port rule or line 28 made local, unless /FD served a caller on the standard handles.
  if (s.local_session) lines[1] = local_code;
  return drop_file_text(s, lines);
}

}  // namespace velmor
