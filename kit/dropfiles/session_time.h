// The session's time values, kept current while the door runs.
#pragma once
#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Recomputes minutes_used and minutes_left from the clock (midnight-safe).
void update_session_minutes(SessionRecord& s, const LocalTime& now);

}  // namespace velmor
