#include "kit/dropfiles/session_time.h"

#include <algorithm>
#include <cstdint>

#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"

namespace velmor {

int16_t minutes_of_time_text(std::string_view time_text) {
  const double hours = leading_number(text_mid(time_text, 1, 2));
  const double minutes = leading_number(text_right(time_text, 2));
  return static_cast<int16_t>(round_half_even(hours * 60 + minutes));
}

bool is_time_of_day(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3) return false;
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string_view hours = text.substr(0, colon), minutes = text.substr(colon + 1);
  return digits(hours) && digits(minutes) && std::stoi(std::string(hours)) <= 23 &&
         std::stoi(std::string(minutes)) <= 59;
}

std::string time_of_day_text(const LocalTime& now) { return clock_text(now).substr(0, 5); }

void take_call_of_unknown_start(SessionRecord& s, const LocalTime& now) {
  s.local_display = true;
  s.login_time_text = time_of_day_text(now);
  s.login_minute = minutes_of_time_text(s.login_time_text);
  s.times_on = 1;
  s.last_date_on = "01-01-80";
}

void update_session_minutes(SessionRecord& s, const LocalTime& now) {
  int now_minute = minute_of_day(now);
  if (s.door_start_minute > now_minute) now_minute += 1440;  // the clock passed midnight since the door started
  const int minutes_in_door = now_minute - s.door_start_minute;
  int used = now_minute - s.login_minute;
  if (used < 0) used += 1440;
  s.minutes_used = static_cast<int16_t>(used);
  const int left = s.minutes_left_at_start - s.time_adjustment - minutes_in_door;
  // Time given by the sysop's Up arrow can take the sum past the field; it stays at its largest value
  // instead of turning negative and ending the caller's visit.
  s.minutes_left = static_cast<int16_t>(std::clamp(left, 0, int{INT16_MAX}));
}

}  // namespace velmor
