#include "kit/dropfiles/session_time.h"

namespace velmor {

void update_session_minutes(SessionRecord& s, const LocalTime& now) {
  int now_minute = minute_of_day(now);
  if (s.door_start_minute > now_minute) now_minute += 1440;  // the clock passed midnight since the door started
  const int minutes_in_door = now_minute - s.door_start_minute;
  int used = now_minute - s.login_minute;
  if (used < 0) used += 1440;
  s.minutes_used = static_cast<int16_t>(used);
  const int left = s.minutes_left_at_start - s.time_adjustment - minutes_in_door;
  s.minutes_left = static_cast<int16_t>(left < 1 ? 0 : left);
}

}  // namespace velmor
