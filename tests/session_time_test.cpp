/*
 * Checks the conversions between clock text and minutes since midnight, the stricter rule for what
 * counts as a time of day, and the sums behind a session's minutes used and left. Table rows feed
 * the parameterised fixtures. For the session sums, a row is copied into a fresh SessionRecord,
 * update_session_minutes runs against a fixed LocalTime, and both results are read back from the
 * record.
 */
#include "kit/dropfiles/session_time.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

struct TimeCase {
  const char* text;
  int16_t minutes;
};

class TimeTextTable : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTextTable, HoursFromTheFirstTwoMinutesFromTheLastTwo) {
  EXPECT_EQ(minutes_of_time_text(GetParam().text), GetParam().minutes);
}

// The conversion checks no ranges: 99:99 gives 99 * 60 + 99 = 6039. In 10:49:30 the last two
// characters are the seconds, so the result is 10 * 60 + 30 = 630.
INSTANTIATE_TEST_SUITE_P(Texts, TimeTextTable,
                         ::testing::Values(TimeCase{"10:49", 649}, TimeCase{"23:59", 1439}, TimeCase{"00:00", 0},
                                           TimeCase{"", 0}, TimeCase{"7:05", 425}, TimeCase{"99:99", 6039},
                                           TimeCase{"10:49:30", 630}));

TEST(TimeText, TimeOfDayIsHoursAndMinutes) {
  // The 59 seconds are dropped, not rounded up to 09:06.
  EXPECT_EQ(time_of_day_text(LocalTime{1995, 12, 21, 9, 5, 59, 0}), "09:05");
}

// What a drop file's login line must hold to be taken as the time of the call.
TEST(TimeText, ATimeOfDayIsHoursToTwentyThreeAndTwoDigitsOfMinutes) {
  for (const char* text : {"10:45", "00:00", "23:59", "7:05", "0:00"}) EXPECT_TRUE(is_time_of_day(text)) << text;
  for (const char* text : {"0", "", "24:00", "10:60", "10:5", "100:00", ":45", "10:45 ", " 9:05", "10-45", "1a:45",
                           "10:4x", "10:45:00", "-1:00"})
    EXPECT_FALSE(is_time_of_day(text)) << text;
}

struct MinutesCase {
  const char* name;
  int16_t login_minute, door_start_minute, minutes_left_at_start, time_adjustment;
  int hour, minute;  // now
  int16_t minutes_used, minutes_left;
};

class SessionMinutesTable : public ::testing::TestWithParam<MinutesCase> {};

TEST_P(SessionMinutesTable, UsedAndLeft) {
  const auto& c = GetParam();
  SessionRecord s;
  s.login_minute = c.login_minute;
  s.door_start_minute = c.door_start_minute;
  s.minutes_left_at_start = c.minutes_left_at_start;
  s.time_adjustment = c.time_adjustment;
  update_session_minutes(s, LocalTime{1995, 12, 21, c.hour, c.minute, 0, 0});
  EXPECT_EQ(s.minutes_used, c.minutes_used);
  EXPECT_EQ(s.minutes_left, c.minutes_left);
}

// In "plain", now is minute 659: used is 659 - 630 = 29, left is 60 - (659 - 649) = 50. A start
// later than now means midnight passed, so 1440 is added: 10 - 1430 + 1440 = 20. The adjustment is
// subtracted, so a negative one gives time; 32000 + 32000 stops at 32767.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionMinutesTable,
    ::testing::Values(MinutesCase{"plain", 630, 649, 60, 0, 10, 59, 29, 50},
                      MinutesCase{"door_passed_midnight", 1430, 1435, 60, 0, 0, 10, 20, 45},
                      MinutesCase{"login_before_midnight_door_after", 1430, 5, 60, 0, 0, 10, 20, 55},
                      MinutesCase{"sysop_took_five", 630, 649, 60, 5, 10, 59, 29, 45},
                      MinutesCase{"sysop_gave_five", 630, 649, 60, -5, 10, 59, 29, 55},
                      MinutesCase{"one_left_stays", 630, 649, 11, 0, 10, 59, 29, 1},
                      MinutesCase{"used_up_is_zero", 630, 649, 10, 0, 10, 59, 29, 0},
                      MinutesCase{"given_past_the_field_stays_largest", 630, 649, 32000, -32000, 10, 49, 19, 32767}),
    [](const ::testing::TestParamInfo<MinutesCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmor
