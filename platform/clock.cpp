#include "platform/clock.h"

#include <cstdio>

namespace velmor {

// Turns a local time into counts since midnight and fixed-width text.
int32_t seconds_since_midnight(const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

int16_t minute_of_day(const LocalTime& t) { return static_cast<int16_t>(t.hour * 60 + t.minute); }

std::string clock_text(const LocalTime& t) {
  char buf[16];
  // The remainders hold each non-negative field to two digits, so eight characters and the
  // terminator fit in buf.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

std::string date_text(const LocalTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return buf;
}

}  // namespace velmor
