// Fixtures for tests of the kit on the fake platform.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "kit/screen/status_lines.h"
#include "platform/fake_platform.h"

namespace velmor::test {

// A kit on the fake platform for an ANSI caller, with the text window of rows 1 to 23.
struct KitTest : ::testing::Test {
  FakePlatform os;
  Kit kit{os};

  explicit KitTest(LocalTime start = LocalTime{1995, 12, 21, 10, 49, 0, 0}) : os(start) {
    kit.session.ansi_flag = true;
    screen_set_window(os.screen(), 1, 23);
  }
  void at(int16_t row, int16_t col) {
    kit.screen.cursor_row = row;
    kit.screen.cursor_col = col;
  }
  void expect_cursor(int16_t row, int16_t col) {
    EXPECT_EQ(kit.screen.cursor_row, row);
    EXPECT_EQ(kit.screen.cursor_col, col);
  }
  std::string row_text(int row) { return screen_row_text(os.screen(), row); }
  // Every byte sent so far, and forget them.
  std::string take_sent() { return std::exchange(os.sent, std::string()); }
};

// As start-up leaves the kit for a remote caller: the line open, the local display on, the minutes
// counted from now, the status lines drawn, the kit's cursor at row 5, column 10.
struct RemoteCallerTest : KitTest {
  explicit RemoteCallerTest(LocalTime start = LocalTime{1995, 12, 21, 10, 49, 0, 0}, int16_t minutes_left = 999)
      : KitTest(start) {
    SessionRecord& s = kit.session;
    s.local_display = true;
    s.minutes_left_at_start = minutes_left;
    s.door_start_minute = s.login_minute = minute_of_day(os.now());
    os.line().open(LineSettings{});
    status_refresh(kit);
    at(5, 10);
  }
};

}  // namespace velmor::test
