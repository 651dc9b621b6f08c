#include "kit/session/sysop_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "kit/kit.h"
#include "kit/screen/output.h"
#include "kit/screen/status_lines.h"
#include "kit/session/caller_input.h"
#include "platform/fake_platform.h"
#include "pure/exit_and_failure.h"
#include "support/caller_terminal.h"
#include "support/kit_test.h"

namespace velmor {
namespace {

const std::string legend_row_25 = "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat ";

// A remote ANSI caller without colour with 60 minutes left, at 10:49:01 (one second past a refresh
// second, so every refresh during a short call comes from a key), waiting at the menu's prompt.
struct SysopKeysTest : test::RemoteCallerTest {
  explicit SysopKeysTest(LocalTime start = LocalTime{1995, 12, 21, 10, 49, 1, 0}) : RemoteCallerTest(start, 60) {
    kit.identity = Identity{"Vellimor's Top Ten", "VELMOR", "3.0 "};
    SessionRecord& s = kit.session;
    s.security_level = 10;
    s.node_number = 1;
    s.connect_speed = "2400";
    s.user_name = "JOHN DOE";
    s.drop_file_kind = DropKind::gtuser_bbs;  // nothing to write back at the end
    kit.config.board_name = "The Board";
    status_refresh(kit);
  }

  InputReply read_line() { return caller_input(kit, {.echo_fore = light_cyan, .prompt_fore = yellow}); }
  // The sysop presses the keys 100 ms apart from now on, then the caller ends the reply.
  InputReply press_then_enter(std::initializer_list<Key> keys) {
    int64_t t = os.clock_ms;
    for (const auto& k : keys) os.sysop_presses(t += 100, k);
    os.caller_sends(t + 100, "\r");
    return read_line();
  }
  bool sent_has(const std::string& s) const { return os.sent.find(s) != std::string::npos; }
};

std::string echo_at(int row, int col, const std::string& c) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "f" + c + "\x1b[0m";
}

struct ArrowCase {
  Key key;
  int16_t time_adjustment;
  int32_t security_level;
  std::string minutes_left_shown;  // row 25, columns 71 to 73
  std::string level_shown;         // row 25 from column 15
};

class ArrowKeys : public SysopKeysTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeys, ChangeTimeOrLevelAndRefreshAtOnce) {
  const auto& c = GetParam();
  press_then_enter({c.key});
  EXPECT_EQ(kit.session.time_adjustment, c.time_adjustment);
  EXPECT_EQ(kit.session.security_level, c.security_level);
  EXPECT_EQ(row_text(25).substr(70, 3), c.minutes_left_shown);
  EXPECT_EQ(row_text(25).substr(14, c.level_shown.size()), c.level_shown);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeys,
                         ::testing::Values(ArrowCase{Key::up, -5, 10, " 65", "Sec(0)=10 "},
                                           ArrowCase{Key::down, 5, 10, " 55", "Sec(0)=10 "},
                                           ArrowCase{Key::left, 0, 9, " 60", "Sec(0)=9 "},
                                           ArrowCase{Key::right, 0, 11, " 60", "Sec(0)=11 "}));

TEST_F(SysopKeysTest, UpTwiceGivesTenMoreMinutesShownAtOnce) {
  press_then_enter({Key::up, Key::up});
  EXPECT_EQ(kit.session.time_adjustment, -10);
  EXPECT_EQ(kit.session.minutes_left, 70);
  EXPECT_EQ(row_text(25).substr(70, 3), " 70");
  EXPECT_LT(os.clock_ms, 29000);  // no periodic refresh came in between
}

TEST_F(SysopKeysTest, F8ThrowsTheCallerOutWithTheFarewell) {
  os.caller_sends(100, "12");
  os.sysop_presses(200, Key::f8);
  EXPECT_THROW(read_line(), ProgramExit);
  EXPECT_TRUE(sent_has("Thank you for using "));
  EXPECT_TRUE(sent_has("reloads."));
  EXPECT_EQ(os.line_closes, 1);
}

TEST_F(SysopKeysTest, F9SwitchesTheLocalDisplayOffAndOnAgain) {
  output(kit, "Hello", {.row = 2, .col = 1});
  kit.screen.cursor_row = 5;
  kit.screen.cursor_col = 10;
  ScreenModel& s = os.screen();
  os.sysop_presses(100, Key::f9);
  os.caller_sends(200, "hi");
  os.caller_sends(400, "x\r");
  bool checked = false;
  os.sysop_presses(300, Key::f9);
  // Looks at the local screen while the display is off, when the sysop's second F9 arrives: the
  // terminal shows nothing of it, while its cells still take the caller's echo.
  os.on_send = [&](FakePlatform& p) {
    if (checked || p.clock_ms < 200 || kit.session.local_display) return;
    checked = true;
    EXPECT_TRUE(s.hidden);
    EXPECT_EQ(screen_row_text(s, 2).substr(0, 5), "Hello");
    EXPECT_EQ(screen_row_text(s, 5).substr(9, 1), "h");
  };
  const InputReply reply = read_line();
  EXPECT_TRUE(checked);
  EXPECT_EQ(reply.text, "hix");
  EXPECT_TRUE(sent_has(echo_at(5, 10, "hix")));
  EXPECT_TRUE(kit.session.local_display);
  EXPECT_FALSE(s.hidden);
  // On again: the caller's screen as it stands, and the status lines.
  EXPECT_EQ(row_text(2).substr(0, 5), "Hello");
  EXPECT_EQ(row_text(5).substr(9, 3), "hix");
  EXPECT_EQ(row_text(24).substr(0, 9), "1 (2400) ");
  EXPECT_EQ(cell_at(s, 25, 80).attr, 0x70);
  EXPECT_EQ(s.window_top, 1);
  EXPECT_EQ(s.window_bottom, 23);
  EXPECT_TRUE(s.cursor_visible);
}

TEST_F(SysopKeysTest, HomeTogglesTheLegend) {
  press_then_enter({Key::home});
  EXPECT_TRUE(kit.screen.legend_shown);
  EXPECT_EQ(row_text(25), legend_row_25);
  press_then_enter({Key::home});
  EXPECT_FALSE(kit.screen.legend_shown);
  EXPECT_EQ(row_text(25).substr(0, 2), "G ");
}

struct ToggleCase {
  Key key;
  bool SessionRecord::*flag;
  int column;  // of the box on row 25
};

class ToggleKeys : public SysopKeysTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleKeys, ToggleAndShowTheLegendWithTheNewMark) {
  const auto& c = GetParam();
  press_then_enter({c.key});
  EXPECT_TRUE(kit.session.*c.flag);
  EXPECT_TRUE(kit.screen.legend_shown);
  std::string expected = legend_row_25;
  expected[c.column - 1] = 'Y';
  EXPECT_EQ(row_text(25), expected);
  // Pressed again while the legend is up: the legend stays, with N again.
  press_then_enter({c.key});
  EXPECT_FALSE(kit.session.*c.flag);
  EXPECT_EQ(row_text(25), legend_row_25);
}

INSTANTIATE_TEST_SUITE_P(Keys, ToggleKeys,
                         ::testing::Values(ToggleCase{Key::f3, &SessionRecord::printer_flag, 12},
                                           ToggleCase{Key::f4, &SessionRecord::page_bell_flag, 24},
                                           ToggleCase{Key::f7, &SessionRecord::caller_alarm_flag, 47}));

// A flag the drop file brought in as on goes off at the first press.
TEST_F(SysopKeysTest, ToggleOfAFlagThatIsOnTurnsItOff) {
  kit.session.printer_flag = true;
  press_then_enter({Key::f3});
  EXPECT_FALSE(kit.session.printer_flag);
}

struct InstructionCase {
  DropKind drop_file_kind;
  Key key;
  std::string after_once;
  std::string after_twice;
};

class InstructionKeys : public SysopKeysTest, public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(InstructionKeys, OnlyPcboardDropFilesCarryThem) {
  const auto& c = GetParam();
  kit.session.drop_file_kind = c.drop_file_kind;
  kit.session.sysop_flag = " ";
  press_then_enter({c.key});
  EXPECT_EQ(kit.session.sysop_flag, c.after_once);
  if (c.drop_file_kind == DropKind::pcboard_sys || c.drop_file_kind == DropKind::users_sys) {
    EXPECT_EQ(row_text(24)[73], c.after_once[0]);
    EXPECT_EQ(cell_at(os.screen(), 24, 74).attr, 0xF0);
  }
  press_then_enter({c.key});
  EXPECT_EQ(kit.session.sysop_flag, c.after_twice);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstructionKeys,
                         ::testing::Values(InstructionCase{DropKind::pcboard_sys, Key::alt_x, "X", " "},
                                           InstructionCase{DropKind::users_sys, Key::alt_n, "N", " "},
                                           InstructionCase{DropKind::door_sys, Key::alt_x, " ", " "},
                                           InstructionCase{DropKind::none, Key::alt_n, " ", " "}));

TEST_F(SysopKeysTest, AltNReplacesAnX) {
  kit.session.drop_file_kind = DropKind::pcboard_sys;
  kit.session.sysop_flag = "X";
  press_then_enter({Key::alt_n});
  EXPECT_EQ(kit.session.sysop_flag, "N");
}

TEST_F(SysopKeysTest, EscDuringChatEndsTheCallAtOnce) {
  kit.input.chat = true;
  os.caller_sends(100, "ab");
  os.sysop_presses(200, Key::esc);
  const InputReply reply = read_line();
  EXPECT_EQ(reply.ending, InputEnding::chat_ended);
  EXPECT_EQ(reply.text, "ab");
  EXPECT_FALSE(sent_has("\r\n"));
  EXPECT_EQ(os.clock_ms, 200);
}

TEST_F(SysopKeysTest, EscOutsideChatDoesNothing) {
  os.caller_sends(100, "ab");
  os.sysop_presses(200, Key::esc);
  os.caller_sends(300, "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "ab");
  EXPECT_EQ(reply.ending, InputEnding::enter);
}

TEST_F(SysopKeysTest, KeysOutsideTheTableDoNothing) {
  EXPECT_EQ(press_then_enter({Key::f1, Key::f2, Key::f6, Key::extended(73)}).text, "");  // F1, F2, F6, PgUp
  EXPECT_EQ(kit.session.time_adjustment, 0);
  EXPECT_EQ(kit.session.security_level, 10);
  EXPECT_FALSE(kit.screen.legend_shown);
}

// Chat and shell interrupt a half-typed reply; they start at 10:49:40 so a short chat crosses a minute.
struct InterruptionTest : SysopKeysTest {
  InterruptionTest() : SysopKeysTest(LocalTime{1995, 12, 21, 10, 49, 40, 0}) {}
};

TEST_F(InterruptionTest, ChatGivesItsMinutesBackAndRestoresTheReply) {
  os.caller_sends(100, "12");
  os.sysop_presses(1000, Key::f10);
  os.sysop_presses(2000, Key::character('h'));
  os.sysop_presses(2100, Key::character('i'));
  os.sysop_presses(2200, Key::enter);
  os.caller_sends(3000, "yo\r");
  os.caller_sends(4000, "\x1b");      // the caller cannot end the chat
  os.sysop_presses(5000, Key::f10);   // nor does a second F10 start another
  os.sysop_presses(25000, Key::esc);  // 10:50:05
  os.caller_sends(26000, "\r");       // the continue prompt after the chat
  os.caller_sends(27000, "3\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "123");
  EXPECT_FALSE(kit.input.chat);
  EXPECT_EQ(kit.session.time_adjustment, -1);
  EXPECT_EQ(kit.session.minutes_left, 60);  // one minute in the door, given back
  const size_t active = os.sent.find("Sysop CHAT active at 10:49");
  ASSERT_NE(active, std::string::npos);
  EXPECT_EQ(os.sent.find("Sysop CHAT active at", active + 1), std::string::npos);
  EXPECT_TRUE(sent_has(echo_at(3, 1, "hi")));
  EXPECT_TRUE(sent_has(echo_at(4, 1, "yo")));
  EXPECT_TRUE(sent_has("Sysop CHAT ended at 10:50"));
  EXPECT_TRUE(sent_has(" Press (ENTER) to Continue "));
  // The reply goes on where it stopped, on the redrawn screen.
  EXPECT_TRUE(sent_has(echo_at(5, 12, "3")));
  EXPECT_EQ(row_text(5).substr(9, 4), "123 ");
  EXPECT_EQ(row_text(3), std::string(80, ' '));
}

// A chat started at a continue prompt: the chat's lines end with their new lines, and the prompt's
// Enter afterwards still adds none.
TEST_F(InterruptionTest, AChatKeepsTheInterruptedPromptsNewLineRule) {
  os.sysop_presses(1000, Key::f10);
  os.sysop_presses(2000, Key::character('h'));
  os.sysop_presses(2100, Key::enter);
  os.sysop_presses(3000, Key::esc);
  os.caller_sends(4000, "\r");  // the continue prompt after the chat
  os.caller_sends(5000, "\r");  // the interrupted prompt
  caller_input(kit, {.max_length = 80, .prompt_fore = light_cyan, .echo = false, .new_line_at_end = false});
  EXPECT_TRUE(sent_has(echo_at(3, 1, "h") + "\r\n"));
  EXPECT_NE(os.sent.substr(os.sent.size() - 2), "\r\n");
  expect_cursor(5, 10);
}

TEST_F(InterruptionTest, ShellDuringAChatComesBackToTheChatScreen) {
  os.sysop_presses(1000, Key::f10);
  os.sysop_presses(2000, Key::character('h'));
  os.sysop_presses(3000, Key::f5);
  os.caller_sends(4000, "\r");  // the continue prompt after the shell
  os.sysop_presses(5000, Key::character('i'));
  os.sysop_presses(6000, Key::esc);
  os.caller_sends(7000, "\r");  // the continue prompt after the chat
  os.caller_sends(8000, "\r");
  read_line();
  EXPECT_EQ(os.shell_runs, 1);
  const size_t back = os.sent.find("I'm back. Thanks for waiting!");
  ASSERT_NE(back, std::string::npos);
  EXPECT_GT(os.sent.find(echo_at(3, 2, "i")), back);
  EXPECT_TRUE(sent_has("Sysop CHAT ended at"));
}

// Starts at 23:55 with the door entered then: the chat runs past midnight.
struct MidnightChat : SysopKeysTest {
  MidnightChat() : SysopKeysTest(LocalTime{1995, 12, 21, 23, 55, 0, 0}) {}
};

TEST_F(MidnightChat, TwelveMinutesAreGivenBackAcrossMidnight) {
  os.sysop_presses(500, Key::f10);
  // The sysop keeps typing, so neither the inactivity limit nor the line's re-opening comes into it.
  for (int64_t t = 40000; t < 720000; t += 40000) os.sysop_presses(t, Key::character('.'));
  os.sysop_presses(720000, Key::esc);  // 00:07
  os.caller_sends(721000, "\r");
  os.caller_sends(722000, "\r");
  read_line();
  EXPECT_TRUE(sent_has("Sysop CHAT active at 23:55"));
  EXPECT_TRUE(sent_has("Sysop CHAT ended at 00:07"));
  EXPECT_EQ(kit.session.time_adjustment, -12);
  EXPECT_EQ(kit.session.minutes_left, 60);
  EXPECT_EQ(row_text(25).substr(70, 3), " 60");
}

// The chat is shown on the sysop's terminal; afterwards the display is off again, and the caller gets
// back the screen they had, half-typed reply included, since the local cells were kept all along.
TEST_F(InterruptionTest, ChatWithTheLocalDisplayOffIsShownLocallyAndGivesTheCallerTheirScreenBack) {
  output(kit, "Menu line", {.row = 2, .col = 1});
  at(5, 10);
  toggle_local_display(kit);
  os.caller_sends(100, "12");
  os.sysop_presses(1000, Key::f10);
  bool shown = false;
  os.sysop_presses(2000, Key::character('h'));
  os.sysop_presses(3000, Key::esc);
  os.on_send = [&](FakePlatform& p) {
    if (p.clock_ms == 2000 && !shown)
      shown = screen_row_text(p.screen(), 1).starts_with("Sysop CHAT active at") && !p.screen().hidden;
  };
  os.caller_sends(4000, "\r");  // the continue prompt after the chat
  os.caller_sends(5000, "3\r");
  const InputReply reply = read_line();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(kit.session.local_display);
  EXPECT_TRUE(os.screen().hidden);
  EXPECT_EQ(reply.text, "123");
  // The caller's screen after the redraw: the menu line and the reply where they were.
  const ScreenModel caller = test::caller_terminal(os.sent);
  EXPECT_EQ(screen_row_text(caller, 2).substr(0, 9), "Menu line");
  EXPECT_EQ(screen_row_text(caller, 5).substr(9, 3), "123");
}

TEST_F(InterruptionTest, ShellLeavesTheCallerWaitingAndRestoresTheReply) {
  os.caller_sends(100, "12");
  os.sysop_presses(1000, Key::f5);
  bool local_screen_blank = false;
  os.on_shell = [&](FakePlatform& p) {
    local_screen_blank = screen_row_text(p.screen(), 5) == std::string(80, ' ') &&
                         screen_row_text(p.screen(), 25) == std::string(80, ' ');
    p.advance(120000);  // two minutes at the DOS prompt
  };
  os.caller_sends(125000, "\r");  // the continue prompt after the shell
  os.caller_sends(126000, "3\r");
  const InputReply reply = read_line();
  EXPECT_EQ(os.shell_runs, 1);
  EXPECT_TRUE(local_screen_blank);
  const size_t away = os.sent.find("Sysop has exited to DOS ...");
  ASSERT_NE(away, std::string::npos);
  EXPECT_GT(os.sent.find("I'm back. Thanks for waiting!"), away);
  EXPECT_EQ(reply.text, "123");
  EXPECT_EQ(kit.session.time_adjustment, 0);  // the shell's time is the caller's
  EXPECT_TRUE(sent_has(echo_at(5, 12, "3")));
  EXPECT_EQ(row_text(5).substr(9, 4), "123 ");
}

}  // namespace
}  // namespace velmor
