#include "kit/dropfiles/door_sys.h"

#include <array>
#include <string_view>

#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

constexpr int16_t location = drop_location::door_sys;

using namespace line_rule;

// Lines 1 to 52, in order. Lines 1, 2, 17, 20 and 44 have a further step of their own (see
// finish_lines). Kept texts are trimmed when read, so line 24 goes back without
// leading blanks as it stands.
constexpr std::array<LineRule, door_sys_lines> line_rules{
    text(&S::com_port_text),             // 1
    kept_text,                           // 2
    kept_int16,                          // 3
    number(&S::node_number),             // 4
    text(&S::locked_speed),              // 5
    yes_no(&S::local_display),           // 6
    yes_no(&S::printer_flag),            // 7
    yes_no(&S::page_bell_flag),          // 8
    yes_no(&S::caller_alarm_flag),       // 9
    text(&S::user_name),                 // 10
    text(&S::city),                      // 11
    text(&S::home_phone),                // 12
    text(&S::data_phone),                // 13
    text(&S::password),                  // 14
    security_level,                      // 15
    number(&S::times_on),                // 16
    text(&S::last_date_on),              // 17
    kept_text,                           // 18
    minutes_left,                        // 19
    text(&S::graphics_text),             // 20
    number(&S::page_length),             // 21
    text(&S::expert_mode),               // 22
    text(&S::conferences_registered),    // 23
    kept_text,                           // 24
    text(&S::expiration_date),           // 25
    number(&S::user_record_number),      // 26
    text(&S::default_protocol),          // 27
    number(&S::uploads),                 // 28
    number(&S::downloads),               // 29
    number(&S::daily_download_k),        // 30
    number(&S::daily_download_k_max),    // 31
    text(&S::birth_date),                // 32
    kept_text,                           // 33
    kept_text,                           // 34
    kept_text,                           // 35
    text(&S::alias_name),                // 36
    kept_text,                           // 37
    yes_no(&S::error_corrected),         // 38
    kept_text,                           // 39
    kept_text,                           // 40
    kept_int16,                          // 41
    kept_int16,                          // 42
    text(&S::last_scan_date),            // 43
    text(&S::login_time_text),           // 44
    kept_text,                           // 45
    kept_int32,                          // 46
    number(&S::files_downloaded_today),  // 47
    number(&S::k_uploaded),              // 48
    number(&S::k_downloaded),            // 49
    text(&S::user_comment),              // 50
    kept_int16,                          // 51
    number(&S::messages_left),           // 52
};

// Line 17 holds a date when it has two digits, a separator, two digits, a separator and a two- or
// four-digit year. Anything else (empty, short) is no date and goes back as read, so that no rewrite
// adds dashes to it.
bool is_date(std::string_view line) {
  // The length test comes first because the digit tests below index the view without a bounds
  // check.
  if (line.size() != 8 && line.size() != 10) return false;
  const auto digit = [&line](size_t at) { return line[at] >= '0' && line[at] <= '9'; };
  // The year's last two places are counted from the end: 6 and 7 in "07-04-95", 8 and 9 in
  // "07-04-1995". They are the two digits that finish_lines keeps.
  for (const size_t at : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, line.size() - 2, line.size() - 1})
    if (!digit(at)) return false;
  // Any character but a digit serves as separator, so "07/04/95" and "07.04.95" are dates as well.
  return !digit(2) && !digit(5);
}

// The steps that lines 1, 2, 17, 20 and 44 take beyond their plain reading.
void finish_lines(SessionRecord& s, const LocalTime& now) {
  if (upper_case(s.com_port_text) == "LOCAL") s.com_port_text = "COM0:";
  s.connect_speed = kept_line(s, 2);
  take_port(s);
  const std::string date = s.last_date_on;
  if (is_date(date)) s.last_date_on = text_mid(date, 1, 2) + "-" + text_mid(date, 4, 2) + "-" + text_right(date, 2);
  s.graphics_text = upper_case(s.graphics_text);
  s.colour_flag = s.graphics_text == "GR" || s.graphics_text == "RIP";
  if (s.login_time_text.empty()) s.login_time_text = time_of_day_text(now);
  s.login_minute = minutes_of_time_text(s.login_time_text);
}

}  // namespace

void parse_door_sys(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  take_lines(s, lines, line_rules, {.location = location});
  finish_lines(s, now);
}

std::string door_sys_text(const SessionRecord& s) {
  std::vector<std::string> lines = written_lines(s, line_rules);
  // Line 2 goes back as the BBS wrote it, but for a call the door served as local (a local port
  // without /FD, where the caller sat at the board).
  if (s.local_session) lines[1] = "LOCAL";
  // A file that ends early ends early again; one with lines past the table keeps every line.
  if (s.lines_past_table.empty()) {
    if (kept_line(s, 33).empty())
      lines.resize(32);
    else if (kept_line(s, 34).empty())
      lines.resize(33);
  }
  return drop_file_text(s, lines);
}

}  // namespace velmor
