// The session's time values: times of day as minutes, and the minutes kept current while the door runs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// A time text HH:MM as minutes after midnight: the value of its first two characters times 60 plus
// the value of its last two, each read as a leading number, the sum rounded (halves to even). Two
// characters each keep it between -549 and 6039, so it always fits.
int16_t minutes_of_time_text(std::string_view time_text);

// True for a time of day as a drop file gives one, H:MM or HH:MM: hours 0 to 23, minutes 0 to 59.
bool is_time_of_day(std::string_view text);

// The clock's time of day as HH:MM.
std::string time_of_day_text(const LocalTime& now);

// For the drop files that say nothing of the call itself: shown on the local screen, logged on now,
// a first call, the last one on 01-01-80.
void take_call_of_unknown_start(SessionRecord& s, const LocalTime& now);

// Recomputes minutes_used and minutes_left from the clock (midnight-safe).
void update_session_minutes(SessionRecord& s, const LocalTime& now);

}  // namespace velmor
