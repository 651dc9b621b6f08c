#include "kit/session/time_watch.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/screen/output.h"
#include "kit/session/caller_input.h"
#include "platform/files.h"
#include "platform/tick_delay.h"
#include "pure/exit_and_failure.h"
#include "support/kit_session.h"

namespace velmor {
namespace {

const std::string timeout_text = "Keyboard timeout after 5.0 minutes . . .";
const std::string expired_text = "Sorry, but your time has expired!";

// A kit started from a DOOR.SYS, with the clock of every send kept, so a test can tell when a text
// reached the caller.
struct Watched {
  explicit Watched(LocalTime start = LocalTime{1995, 12, 21, 10, 49, 0, 0}) : k(start) {
    k.os.on_send = [this](FakePlatform& os) { sends.emplace_back(os.sent.size(), os.clock_ms); };
  }

  bool start(const std::map<int, std::string>& lines = {}, std::string_view command_line = "C:\\DOOR.CFG") {
    k.write_door_sys_setup(lines);
    return k.start(command_line);
  }

  // The menu's input call, its reply kept; false when the session ended inside it.
  bool menu_input() {
    try {
      reply = caller_input(k.kit, {.echo_fore = light_cyan, .prompt_fore = yellow});
      return true;
    } catch (const ProgramExit& end) {
      EXPECT_EQ(end.code, 0);
      return false;
    }
  }

  // The clock when the text had reached the caller, or -1 when it never did.
  int64_t sent_at(const std::string& text) const {
    const size_t at = k.os.sent.find(text);
    if (at == std::string::npos) return -1;
    for (const auto& [size, ms] : sends)
      if (size >= at + text.size()) return ms;
    return -1;
  }

  // Line n of the DOOR.SYS as it is now on disk.
  std::string door_sys_line(size_t n) const { return split_lines(k.drive.read("DOOR.SYS")).at(n - 1); }

  test::KitOnDriveC k;
  std::vector<std::pair<size_t, int64_t>> sends;
  InputReply reply;
};

bool in_reinit_window(int64_t idle_ms) {
  const int64_t idle = idle_ms / 1000;
  return (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
}

TEST(TimeWatch, SilentCallerIsTimedOutAfter301Seconds) {
  Watched w;
  ASSERT_TRUE(w.start());
  EXPECT_FALSE(w.menu_input());
  const int64_t timeout_at = w.sent_at(timeout_text + "\a");  // with the bell after it
  EXPECT_GE(timeout_at, 301000);
  EXPECT_LT(timeout_at, 302000);
  EXPECT_EQ(w.sent_at("Thank you for using Vellimor's Top Ten") - timeout_at, delay_ms(3));
  EXPECT_NE(w.k.os.sent.find("Please wait while The Late Night Board reloads."), std::string::npos);
  EXPECT_EQ(w.door_sys_line(19), "55");  // ended at 10:54: five minutes in the door
  EXPECT_FALSE(w.k.os.line_is_open);
}

TEST(TimeWatch, TimeoutMessageIsCentredOnTheLocalScreen) {
  Watched w;
  ASSERT_TRUE(w.start({{6, "Y"}}));
  EXPECT_FALSE(w.menu_input());
  const std::string centred = std::string((80 - timeout_text.size()) / 2 - 1, ' ') + timeout_text;
  EXPECT_TRUE(w.k.os.showed(centred));
}

struct LimitCase {
  const char* name;
  int16_t limit;
  std::string text;
};

class InactivityText : public ::testing::TestWithParam<LimitCase> {};

// The text counts whole minutes with a leading blank and hundredths of a minute without one.
TEST_P(InactivityText, BuiltFromTheLimit) {
  const LimitCase& c = GetParam();
  Watched w;
  ASSERT_TRUE(w.start());
  const int16_t effective = c.limit < 60 ? 300 : c.limit;
  w.k.os.advance(int64_t{effective + 1} * 1000);
  w.k.kit.watch.inactivity_limit = c.limit;
  EXPECT_THROW(time_check(w.k.kit, w.k.kit.watch.last_activity), ProgramExit);
  EXPECT_NE(w.k.os.sent.find("Keyboard timeout after" + c.text + " minutes . . ."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, InactivityText,
                         ::testing::Values(LimitCase{"unset_is_five_minutes", 0, " 5.0"},
                                           LimitCase{"below_a_minute_is_five_minutes", 59, " 5.0"},
                                           LimitCase{"ninety_seconds", 90, " 1.50"},
                                           LimitCase{"hundredths_cut", 125, " 2.8"},
                                           LimitCase{"almost_an_hour", 3599, " 59.98"}),
                         [](const ::testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

TEST(TimeWatch, IdleOfExactlyTheLimitIsNoTimeout) {
  Watched w;
  ASSERT_TRUE(w.start());
  w.k.os.advance(300000);
  time_check(w.k.kit, w.k.kit.watch.last_activity);
  EXPECT_EQ(w.k.os.sent, "");
  EXPECT_EQ(w.k.kit.watch.inactivity_limit, 300);
}

TEST(TimeWatch, UnsetLastActivityStartsNow) {
  Watched w;
  ASSERT_TRUE(w.start());
  w.k.os.advance(1000);
  int32_t last_activity = 0;
  time_check(w.k.kit, last_activity);
  EXPECT_EQ(last_activity, 10 * 3600 + 49 * 60 + 1);
}

class TimeLimitAtOnce : public ::testing::TestWithParam<std::string> {};

TEST_P(TimeLimitAtOnce, EndsAtTheFirstCheck) {
  Watched w;
  ASSERT_TRUE(w.start({{19, GetParam()}}));
  EXPECT_FALSE(w.menu_input());
  EXPECT_EQ(w.sent_at(expired_text + "\a"), 0);
  EXPECT_GE(w.sent_at("Thank you for using"), 0);
  EXPECT_EQ(w.k.os.sent.find(timeout_text), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeLimitAtOnce, ::testing::Values("1", "0", "-5"));

// Two minutes left pass the first check; the refresh at 10:50:00 computes one, and the next check ends.
TEST(TimeWatch, TwoMinutesLeftEndAfterTheRefreshThatFindsOne) {
  Watched w;
  ASSERT_TRUE(w.start({{19, "2"}}));
  EXPECT_FALSE(w.menu_input());
  const int64_t at = w.sent_at(expired_text);
  EXPECT_GT(at, 60000);
  EXPECT_LT(at, 62000);
}

TEST(TimeWatch, UpArrowFourTimesGivesTwentyMinutes) {
  Watched w;
  ASSERT_TRUE(w.start({{19, "10"}}));
  for (int i = 0; i < 4; ++i) w.k.os.sysop_presses(1000 + 100 * i, Key::up);
  w.k.os.caller_sends(3000, "\r");
  ASSERT_TRUE(w.menu_input());
  EXPECT_EQ(w.k.kit.session.time_adjustment, -20);
  EXPECT_EQ(w.k.kit.session.minutes_left, 30);
}

TEST(TimeWatch, DownArrowUntilFewerThanTwoMinutesEndsAtTheNextCheck) {
  Watched w;
  ASSERT_TRUE(w.start({{19, "10"}}));
  w.k.os.sysop_presses(1000, Key::down);
  w.k.os.sysop_presses(1100, Key::down);
  w.k.os.caller_sends(10000, "\r");
  EXPECT_FALSE(w.menu_input());
  const int64_t at = w.sent_at(expired_text);
  EXPECT_GE(at, 1000);
  EXPECT_LT(at, 3000);
}

// Every send ends at the limit the kit last set, counted from when it was set. The sysop's shell
// takes as long as it takes while the caller waits, so the texts after it get the whole limit again.
TEST(TimeWatch, TextsAfterTheShellHaveTheWholeSendLimitAgain) {
  Watched w;
  ASSERT_TRUE(w.start());
  bool back = false;
  std::optional<int64_t> limit_left;  // the send limit left at the first send after the shell
  w.k.os.sysop_presses(1000, Key::f5);
  w.k.os.on_shell = [&back](FakePlatform& os) {
    os.advance(600000);  // ten minutes at the DOS prompt
    back = true;
  };
  w.k.os.on_send = [&](FakePlatform& os) {
    if (back && !limit_left) limit_left = os.send_until_ms - os.clock_ms;
  };
  w.k.os.caller_sends(602000, "\r");  // the continue prompt after the shell
  w.k.os.caller_sends(603000, "1\r");
  ASSERT_TRUE(w.menu_input());
  EXPECT_EQ(w.k.os.shell_runs, 1);
  EXPECT_EQ(limit_left, 300000);
}

// A remote caller silent for two minutes: the line's settings are applied again in both idle
// windows, as often as the idle time stays inside them, and the line is never closed for it.
TEST(TimeWatch, IdleWindowsReapplyTheLineWithoutClosingIt) {
  Watched w;
  ASSERT_TRUE(w.start());
  w.k.os.caller_sends(125000, "\r");
  ASSERT_TRUE(w.menu_input());
  const auto& again = w.k.os.reinitialised_at;
  bool first_window = false, second_window = false;
  for (const int64_t at : again) {
    EXPECT_TRUE(in_reinit_window(at)) << at;
    first_window |= at < 60000;
    second_window |= at > 100000;
  }
  EXPECT_TRUE(first_window);
  EXPECT_TRUE(second_window);
  EXPECT_GE(again.size(), 4u);
  EXPECT_EQ(w.k.os.opened_at.size(), 1u);  // start-up's
  EXPECT_TRUE(w.k.os.closed_at.empty());
  EXPECT_TRUE(w.k.os.line_is_open);
  EXPECT_TRUE(w.k.kit.watch.carrier_notice_on);
  EXPECT_FALSE(w.k.kit.session.local_session);
}

// A key typed inside a window is taken and echoed at once: nothing holds the line.
TEST(TimeWatch, CallerWhoTypesInTheWindowIsNotKeptWaiting) {
  Watched w;
  ASSERT_TRUE(w.start());
  w.k.os.caller_sends(50500, "7\r");
  ASSERT_TRUE(w.menu_input());
  EXPECT_EQ(w.reply.text, "7");
  EXPECT_FALSE(w.k.os.reinitialised_at.empty());
  const int64_t echoed_at = w.sent_at("7");
  EXPECT_GE(echoed_at, 50500);
  EXPECT_LT(echoed_at, 50600);
  EXPECT_TRUE(w.k.os.closed_at.empty());
}

class NoReopeningLocally : public ::testing::TestWithParam<std::string> {};

TEST_P(NoReopeningLocally, InASilentLocalSession) {
  Watched w;
  ASSERT_TRUE(w.start({{1, "COM0:"}}, GetParam()));
  w.k.os.sysop_presses(125000, Key::enter);
  ASSERT_TRUE(w.menu_input());
  EXPECT_EQ(w.k.os.line_opens, 0);
  EXPECT_TRUE(w.k.os.reinitialised_at.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoReopeningLocally, ::testing::Values("C:\\DOOR.CFG", "C:\\DOOR.CFG LOCAL"));

// A standard-handles driver that did not answer at start-up is not opened again in the windows, so
// its message is not shown again either.
TEST(TimeWatch, WindowsDoNotShowTheFossilMessageAgain) {
  Watched w;
  w.k.os.open_status = 0;
  const std::string message = "Fossil driver not initialized!";
  ASSERT_TRUE(w.start({}, "C:\\DOOR.CFG /FD"));
  w.k.os.caller_sends(70000, "\r");
  ASSERT_TRUE(w.menu_input());
  EXPECT_FALSE(w.k.os.reinitialised_at.empty());
  EXPECT_EQ(w.k.os.line_opens, 1);
  EXPECT_EQ(w.k.os.sent.find(message), w.k.os.sent.rfind(message));
  EXPECT_TRUE(w.k.kit.watch.carrier_notice_on);
}

TEST(TimeWatch, HangUpInAnIdleWindowEndsTheSession) {
  Watched w;
  ASSERT_TRUE(w.start({{6, "Y"}}));
  w.k.os.caller_hangs_up(51000);  // inside the first idle window
  EXPECT_FALSE(w.menu_input());
  EXPECT_TRUE(w.k.os.showed("Carrier lost ..."));
  EXPECT_EQ(w.k.os.sent.find("Thank you"), std::string::npos);
  EXPECT_EQ(w.door_sys_line(19), "60");
  EXPECT_FALSE(w.k.os.line_is_open);
}

// Idle time counts across midnight: a caller who stops typing at 23:59:30 is timed out at 00:04:31,
// and the idle windows come at 50 and 110 seconds as on any other minute.
TEST(TimeWatch, IdleTimeCountsAcrossMidnight) {
  Watched w(LocalTime{1995, 12, 21, 23, 59, 30, 0});
  ASSERT_TRUE(w.start({{44, "23:50"}}));
  EXPECT_FALSE(w.menu_input());
  const int64_t timeout_at = w.sent_at(timeout_text);
  EXPECT_GE(timeout_at, 301000);
  EXPECT_LT(timeout_at, 302000);
  const std::vector<int64_t>& again = w.k.os.reinitialised_at;
  ASSERT_GE(again.size(), 2u);
  for (const int64_t at : again) EXPECT_TRUE(in_reinit_window(at)) << at;
  ASSERT_EQ(w.k.os.closed_at.size(), 1u);  // session end's
  EXPECT_GE(w.k.os.closed_at.back(), timeout_at);
  EXPECT_EQ(w.door_sys_line(19), "55");  // the minutes left go on falling after midnight
}

TEST(TimeWatch, LocalSessionIsTimedOutAcrossMidnightToo) {
  Watched w(LocalTime{1995, 12, 21, 23, 58, 0, 0});
  ASSERT_TRUE(w.start({}, "LOCAL"));
  EXPECT_FALSE(w.menu_input());
  EXPECT_TRUE(w.k.os.showed(timeout_text));
  EXPECT_TRUE(w.k.os.showed("Returning you to DOS"));
  EXPECT_GE(w.k.os.clock_ms, 301000);
  EXPECT_LT(w.k.os.clock_ms, 302000 + delay_ms(3));
}

struct MinutesCase {
  const char* name;
  LocalTime start;
  int64_t later_ms;
  std::string login_time;
  int16_t adjustment;
  int16_t used;
  int16_t left;
};

class MinutesLeft : public ::testing::TestWithParam<MinutesCase> {};

// Sixty minutes at the start; the status refresh recomputes the minutes used and left.
TEST_P(MinutesLeft, Computation) {
  const MinutesCase& c = GetParam();
  Watched w(c.start);
  ASSERT_TRUE(w.start({{44, c.login_time}}));
  w.k.os.advance(c.later_ms);
  w.k.kit.session.time_adjustment = c.adjustment;
  clear_screen(w.k.kit);  // runs the status refresh
  EXPECT_EQ(w.k.kit.session.minutes_used, c.used);
  EXPECT_EQ(w.k.kit.session.minutes_left, c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinutesLeft,
    ::testing::Values(MinutesCase{"ten_minutes_in", {1995, 12, 21, 10, 49, 0, 0}, 600000, "10:45", 0, 14, 50},
                      MinutesCase{"sysop_took_five", {1995, 12, 21, 10, 49, 0, 0}, 600000, "10:45", 5, 14, 45},
                      MinutesCase{"sysop_gave_twenty", {1995, 12, 21, 10, 49, 0, 0}, 0, "10:45", -20, 4, 80},
                      MinutesCase{"across_midnight", {1995, 12, 21, 23, 55, 0, 0}, 600000, "23:50", 0, 15, 50},
                      MinutesCase{"logged_on_before_midnight", {1995, 12, 22, 0, 5, 0, 0}, 0, "23:50", 0, 15, 60},
                      MinutesCase{"never_below_zero", {1995, 12, 21, 10, 49, 0, 0}, 0, "10:45", 90, 4, 0}),
    [](const ::testing::TestParamInfo<MinutesCase>& i) { return std::string(i.param.name); });

TEST(TimeWatch, CarrierLostWhileWaitingEndsWithTheLocalNotice) {
  Watched w;
  ASSERT_TRUE(w.start({{6, "Y"}}));
  w.k.os.caller_hangs_up(5000);
  EXPECT_FALSE(w.menu_input());
  EXPECT_LT(w.k.os.clock_ms, 6000);
  ScreenModel& s = w.k.os.screen();
  const std::string notice = "Carrier lost ... Loading The Late Night Board";
  EXPECT_EQ(test::row_at(s, 10, 20, notice), notice);
  EXPECT_EQ(cell_at(s, 10, 20).attr, 0x0C);
  EXPECT_EQ(cell_at(s, 10, 36).attr, 0x0B);
  EXPECT_EQ(w.k.os.sent.find("Thank you"), std::string::npos);
  EXPECT_EQ(w.door_sys_line(19), "60");  // written back all the same
  EXPECT_EQ(w.k.os.line_closes, 1);
}

TEST(TimeWatch, CarrierLostWithTheLocalDisplayOffShowsNothing) {
  Watched w;
  ASSERT_TRUE(w.start({{6, "N"}}));
  w.k.os.caller_hangs_up(5000);
  EXPECT_FALSE(w.menu_input());
  EXPECT_FALSE(w.k.os.showed("Carrier lost"));
  EXPECT_EQ(w.door_sys_line(19), "60");
}

// The notice acts after each send: the door stops in the middle of a long text.
TEST(TimeWatch, HangUpInALongTextEndsTheSessionAtOnce) {
  Watched w;
  ASSERT_TRUE(w.start({{6, "Y"}}));
  int sends = 0;
  w.k.os.on_send = [&sends](FakePlatform& os) {
    if (++sends == 10) os.caller_hangs_up(os.clock_ms);
  };
  int lines = 0;
  try {
    for (; lines < 1000; ++lines) output(w.k.kit, "A line of a long list", {.newline = true});
  } catch (const ProgramExit&) {
  }
  EXPECT_EQ(lines, 4);  // the fifth line's line end met the dead line
  EXPECT_TRUE(w.k.os.showed("Carrier lost ..."));
  EXPECT_EQ(w.door_sys_line(19), "60");
}

// The handling's own clearing of the screen goes to the dead line; it must not start over.
TEST(TimeWatch, CarrierLostHandlingRunsOnce) {
  Watched w;
  ASSERT_TRUE(w.start({{6, "Y"}}));
  w.k.os.caller_hangs_up(0);
  int ends = 0;
  try {
    check_carrier_notice(w.k.kit);
  } catch (const ProgramExit&) {
    ++ends;
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(w.k.os.line_closes, 1);
  EXPECT_EQ(w.k.os.sent, "");
}

TEST(TimeWatch, NoticeSwitchedOffIsNotActedOn) {
  Watched w;
  ASSERT_TRUE(w.start());
  w.k.kit.watch.carrier_notice_on = false;
  w.k.os.caller_hangs_up(0);
  check_carrier_notice(w.k.kit);
  EXPECT_TRUE(w.k.os.line_is_open);
}

}  // namespace
}  // namespace velmor
