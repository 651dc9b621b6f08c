// Wall-clock values as the door reads them: local date and time of day.
#pragma once
#include <cstdint>
#include <string>

namespace velmor {

struct LocalTime {
  int year = 1995;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// hours * 3600 + minutes * 60 + seconds, 0..86399.
int32_t seconds_since_midnight(const LocalTime& t);
// hours * 60 + minutes, 0..1439.
int16_t minute_of_day(const LocalTime& t);
// "HH:MM:SS", the PC clock string.
std::string clock_text(const LocalTime& t);
// "MM-DD-YYYY", the PC date string.
std::string date_text(const LocalTime& t);

// Milliseconds of one BIOS timer tick unit as the door counts them (18 ticks a second of delay).
constexpr int ticks_per_second = 18;

}  // namespace velmor
