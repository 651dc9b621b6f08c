#include "kit/dropfiles/sfdoors_dat.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

using namespace line_rule;

// Lines 1 to 33, in order. Lines 5, 10 and 15 have a further step of their own (see finish_lines),
// and lines 5 and 33 are written by sfdoors_dat_text.
constexpr std::array<LineRule, sfdoors_dat_lines> line_rules{
    number(&S::user_record_number),      // 1
    text(&S::user_name),                 // 2
    text(&S::password),                  // 3
    text(&S::first_name),                // 4
    text(&S::connect_speed),             // 5
    number(&S::com_port),                // 6
    minutes_left,                        // 7
    kept_int32,                          // 8
    kept_text,                           // 9
    kept_text,                           // 10
    security_level,                      // 11
    number(&S::uploads),                 // 12
    number(&S::downloads),               // 13
    kept_int16,                          // 14
    kept_int32,                          // 15
    kept_int32,                          // 16
    kept_text,                           // 17
    kept_text,                           // 18
    kept_text,                           // 19
    kept_text,                           // 20
    true_false(&S::error_corrected),     // 21
    kept_text,                           // 22
    kept_text,                           // 23
    number(&S::node_number),             // 24
    kept_int32,                          // 25
    number(&S::files_downloaded_today),  // 26
    number(&S::daily_download_k_max),    // 27
    number(&S::daily_download_k),        // 28
    number(&S::k_uploaded),              // 29
    number(&S::k_downloaded),            // 30
    text(&S::home_phone),                // 31
    text(&S::city),                      // 32
    kept_text,                           // 33
};

// Line 15's seconds after midnight as the login time, hours and minutes without leading zeros
// (9:5 for 9 hours 5 minutes); a count too large for its field counts as the field's limit.
std::string login_text_of_seconds(const std::string& kept_seconds) {
  const double limit = INT32_MAX;
  const auto seconds = static_cast<int64_t>(std::clamp(leading_number(kept_seconds), -limit - 1, limit));
  return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60);
}

// The steps that lines 5, 10 and 15 take beyond their plain reading.
void finish_lines(SessionRecord& s) {
  if (leading_number(s.connect_speed) == 0) s.connect_speed = "LOCAL";
  if (upper_case(kept_line(s, 10)) == "TRUE") s.ansi_flag = s.colour_flag = true;
  s.login_time_text = login_text_of_seconds(kept_line(s, 15));
}

}  // namespace

void parse_sfdoors_dat(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  s.local_display = true;
  const std::string date = date_text(now);  // MM-DD-YYYY
  s.last_date_on = date.substr(0, 6) + date.substr(8, 2);
  s.login_minute = minute_of_day(now);  // line 15's login time is shown, not counted from
  s.times_on = 1;
  take_lines(s, lines, line_rules, {.location = drop_location::sfdoors_dat});
  finish_lines(s);
}

std::string sfdoors_dat_text(const SessionRecord& s) {
  std::vector<std::string> lines = written_lines(s, line_rules);
  if (s.connect_speed == "LOCAL") lines[4] = "0";
  if (lines[32].empty() && s.lines_past_table.empty()) lines.pop_back();
  return drop_file_text(s, lines);
}

}  // namespace velmor
