#include "kit/dropfiles/door_sys.h"

#include <array>
#include <string_view>

#include "kit/dropfiles/drop_file_locations.h"
#include "kit/dropfiles/drop_text.h"
#include "kit/dropfiles/session_time.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

constexpr int16_t location = drop_location::door_sys;

enum class Form : uint8_t { text, int16, int32, flag, kept_text, kept_int16, kept_int32 };

// How one line is read and written back: into and from a field of the record, or as a kept line.
struct LineRule {
  Form form;
  std::string SessionRecord::*text = nullptr;
  int16_t SessionRecord::*int16 = nullptr;
  int32_t SessionRecord::*int32 = nullptr;
  bool SessionRecord::*flag = nullptr;
};

constexpr LineRule text(std::string SessionRecord::*m) { return {.form = Form::text, .text = m}; }
constexpr LineRule number(int16_t SessionRecord::*m) { return {.form = Form::int16, .int16 = m}; }
constexpr LineRule number(int32_t SessionRecord::*m) { return {.form = Form::int32, .int32 = m}; }
constexpr LineRule flag(bool SessionRecord::*m) { return {.form = Form::flag, .flag = m}; }
constexpr LineRule kept_text{Form::kept_text};
constexpr LineRule kept_int16{Form::kept_int16};
constexpr LineRule kept_int32{Form::kept_int32};

using S = SessionRecord;
// Lines 1 to 52, in order. Lines 1, 2, 17, 19, 20 and 44 have a further step of their own (see
// finish_lines and written_line). Kept texts are trimmed when read, so line 24 goes back without
// leading blanks as it stands.
constexpr std::array<LineRule, door_sys_lines> line_rules{
    text(&S::com_port_text),             // 1
    kept_text,                           // 2
    kept_int16,                          // 3
    number(&S::node_number),             // 4
    text(&S::locked_speed),              // 5
    flag(&S::local_display),             // 6
    flag(&S::printer_flag),              // 7
    flag(&S::page_bell_flag),            // 8
    flag(&S::caller_alarm_flag),         // 9
    text(&S::user_name),                 // 10
    text(&S::city),                      // 11
    text(&S::home_phone),                // 12
    text(&S::data_phone),                // 13
    text(&S::password),                  // 14
    number(&S::security_level),          // 15
    number(&S::times_on),                // 16
    text(&S::last_date_on),              // 17
    kept_text,                           // 18
    number(&S::minutes_left_at_start),   // 19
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
    flag(&S::error_corrected),           // 38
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

void take_line(SessionRecord& s, int n, const std::string& line, const LineRule& r) {
  switch (r.form) {
    case Form::text:
      s.*r.text = line;
      break;
    case Form::int16:
      s.*r.int16 = int16_value(line, location);
      break;
    case Form::int32:
      s.*r.int32 = int32_value(line, location);
      break;
    case Form::flag:
      s.*r.flag = flag_from_yes(line);
      break;
    case Form::kept_text:
      s.kept_lines[n] = line;
      break;
    case Form::kept_int16:
      s.kept_lines[n] = std::to_string(int16_value(line, location));
      break;
    case Form::kept_int32:
      s.kept_lines[n] = std::to_string(int32_value(line, location));
      break;
  }
}

std::string kept(const SessionRecord& s, int n) {
  const auto it = s.kept_lines.find(n);
  return it == s.kept_lines.end() ? std::string() : it->second;
}

std::string written_line(const SessionRecord& s, int n, const LineRule& r) {
  if (n == 19) return std::to_string(s.minutes_left);  // the minutes left now, not at the start
  switch (r.form) {
    case Form::text:
      return s.*r.text;
    case Form::int16:
      return std::to_string(s.*r.int16);
    case Form::int32:
      return std::to_string(s.*r.int32);
    case Form::flag:
      return yes_no(s.*r.flag);
    case Form::kept_text:
    case Form::kept_int16:
    case Form::kept_int32:
      return kept(s, n);
  }
  return "";
}

// The port from line 1 ("COM2:" gives 2); a port outside 1 to 15 makes the session local.
void take_port(SessionRecord& s) {
  s.com_port = int16_value(text_mid(s.com_port_text, 4), location);
  if (s.com_port >= 1 && s.com_port <= 15) return;
  s.com_port = 0;
  s.connect_speed = "LOCAL";
  s.kept_lines[2] = "LOCAL";
}

// Line 17 holds a date when it has two digits, a separator, two digits, a separator and a two- or
// four-digit year. Anything else (empty, short) is no date and goes back as read, so that no rewrite
// adds dashes to it.
bool is_date(std::string_view line) {
  if (line.size() != 8 && line.size() != 10) return false;
  const auto digit = [&line](size_t at) { return line[at] >= '0' && line[at] <= '9'; };
  for (const size_t at : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, line.size() - 2, line.size() - 1})
    if (!digit(at)) return false;
  return !digit(2) && !digit(5);
}

// The steps that lines 1, 2, 17, 20 and 44 take beyond their plain reading.
void finish_lines(SessionRecord& s, const LocalTime& now) {
  if (upper_case(s.com_port_text) == "LOCAL") s.com_port_text = "COM0:";
  s.connect_speed = kept(s, 2);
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
  for (size_t i = 0; i < door_sys_lines; ++i) {
    const std::string line = i < lines.size() ? trim_blanks(lines[i]) : std::string();
    take_line(s, static_cast<int>(i + 1), line, line_rules[i]);
  }
  finish_lines(s, now);
}

std::string door_sys_text(const SessionRecord& s) {
  size_t last = door_sys_lines;
  if (kept(s, 33).empty())
    last = 32;
  else if (kept(s, 34).empty())
    last = 33;
  std::string out;
  for (size_t i = 0; i < last; ++i) out += written_line(s, static_cast<int>(i + 1), line_rules[i]) + "\r\n";
  return out;
}

}  // namespace velmor
