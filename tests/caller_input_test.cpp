#include "kit/session/caller_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "kit/screen/output.h"
#include "kit/screen/status_lines.h"
#include "platform/fake_platform.h"
#include "support/caller_terminal.h"
#include "support/kit_test.h"

namespace velmor {
namespace {

// A remote ANSI caller without colour (so the echo is short: position, character, reset), the local
// display on, plenty of minutes left, and the kit's cursor at row 5, column 10.
struct CallerInputTest : test::RemoteCallerTest {
  explicit CallerInputTest(LocalTime start = LocalTime{1995, 12, 21, 10, 49, 0, 0}) : RemoteCallerTest(start) {}

  // The menu's call: a line of any length, echoed.
  InputReply read_line() { return caller_input(kit, {.echo_fore = light_cyan, .prompt_fore = yellow}); }
  // What the caller typed that the call left unread.
  std::string unread() {
    std::string rest;
    while (os.line().data_waiting()) rest.push_back(static_cast<char>(os.line().read_char()));
    return rest;
  }
};

// The echo of one character for an ANSI caller without colour; with colour on, the attribute
// sequences would differ.
std::string echo_at(int row, int col, const std::string& c) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "f" + c + "\x1b[0m";
}

// The second key's echo is its character alone: the first left the caller's cursor after it.
TEST_F(CallerInputTest, EchoesEachCharacterAndEndsWithANewLine) {
  os.caller_sends(100, "ab\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "ab");
  EXPECT_EQ(os.sent, "\x1b[5;10f\x1b[0m" + echo_at(5, 10, "ab") + "\r\n");
  EXPECT_EQ(
      "", test::terminal_difference(os.sent, "\x1b[5;10f\x1b[0m" + echo_at(5, 10, "a") + echo_at(5, 11, "b") + "\r\n"));
  EXPECT_EQ(row_text(5).substr(9, 3), "ab ");
  expect_cursor(6, 1);
}

// A key flood in colour: after the first echo the caller's terminal holds the place and the colour,
// so each further key comes back as its character, and the screen is the one that an echo placed
// and coloured for every key gives.
TEST_F(CallerInputTest, AKeyFloodComesBackAsItsCharacters) {
  kit.session.colour_flag = true;
  const std::string typed = "the 7th list, then the 9th and the 10th, then all the rest";
  os.caller_sends(100, typed + "\r");
  EXPECT_EQ(read_line().text, typed);
  const std::string prompt = "\x1b[5;10f\x1b[1;33;40m\x1b[0m";
  const std::string cyan = "\x1b[1;36;40m";
  EXPECT_EQ(os.sent, prompt + "\x1b[5;10f" + cyan + typed + "\x1b[0m\r\n");
  std::string every_key_placed;
  for (size_t i = 0; i < typed.size(); ++i) every_key_placed += echo_at(5, 10 + static_cast<int>(i), cyan + typed[i]);
  EXPECT_EQ("", test::terminal_difference(os.sent, prompt + every_key_placed + "\r\n"));
}

struct FloodCase {
  const char* name;
  int16_t start_col;
  std::string typed;  // without the Enter that ends it
};

// Words typed over several rows.
std::string words() {
  std::string typed;
  while (typed.size() < 300) typed += "list " + std::to_string(typed.size() % 97) + " and ";
  return typed;
}

class KeyFlood : public CallerInputTest, public ::testing::WithParamInterface<FloodCase> {};

// A flood in colour comes back at most twice as large, and the caller's screen is the local one,
// which takes each key's echo placed and coloured: the word wraps are placed as before; a key held
// down at the menu's prompt (column 74) past column 80 and on into the bells of a full reply
// sends nothing for the key that column 80 shows already.
TEST_P(KeyFlood, ComesBackAtMostTwiceAsLarge) {
  kit.session.colour_flag = true;
  at(1, GetParam().start_col);
  const std::string& typed = GetParam().typed;
  os.caller_sends(100, typed + "\r");
  read_line();
  EXPECT_LE(os.sent.size(), 2 * typed.size());
  const ScreenModel caller = test::caller_terminal(os.sent);
  for (int r = 1; r <= last_text_row; ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c)
      ASSERT_EQ(cell_at(caller, r, c), cell_at(os.screen(), r, c)) << "row " << r << ", column " << c;
  EXPECT_EQ(caller.row, os.screen().row);
  EXPECT_EQ(caller.attr, os.screen().attr);
}

INSTANTIATE_TEST_SUITE_P(Floods, KeyFlood,
                         ::testing::Values(FloodCase{"words_over_several_rows", 1, words()},
                                           FloodCase{"a_key_held_past_column_80", 74, std::string(2000, '7')}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Without ANSI there is no positioning and no reset, yet the local row must look the same as for
// an ANSI caller.
TEST_F(CallerInputTest, PlainCallerGetsTheBareCharacters) {
  kit.session.ansi_flag = false;
  os.caller_sends(100, "ab\r");
  read_line();
  EXPECT_EQ(os.sent, "ab\r\n");
  EXPECT_EQ(row_text(5).substr(9, 2), "ab");
}

TEST_F(CallerInputTest, WithoutTheNewLineAtTheEndTheCursorStaysAfterTheReply) {
  os.caller_sends(100, "ab\r");
  os.caller_sends(200, "c\r");
  EXPECT_EQ(caller_input(kit, {.echo_fore = light_cyan, .prompt_fore = yellow, .new_line_at_end = false}).text, "ab");
  EXPECT_EQ(os.sent.find("\r\n"), std::string::npos);
  expect_cursor(5, 12);
  EXPECT_EQ(read_line().text, "c");
  expect_cursor(6, 1);
}

TEST_F(CallerInputTest, PromptIsShownOnceWithMarkupAtItsPlace) {
  kit.session.colour_flag = true;
  os.caller_sends(100, "\r");
  caller_input(
      kit, {.echo_fore = light_cyan, .prompt = "Pick ~one~:", .prompt_fore = yellow, .prompt_row = 3, .prompt_col = 7});
  // The tildes switch to the highlight colour and back and are not sent themselves. Comparing
  // everything sent also proves that the prompt is not drawn a second time.
  EXPECT_EQ(os.sent, "\x1b[3;7f\x1b[1;33;40mPick \x1b[0m\x1b[1;34;40mone\x1b[0m\x1b[1;33;40m:\x1b[0m\r\n");
}

// One typed line and the reply it must give, with the FOSSIL setting under which it is read.
struct TakenCase {
  std::string typed;
  bool fossil;
  std::string reply;
};

class TakenCharacters : public CallerInputTest, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(TakenCharacters, Reply) {
  kit.config.fossil = GetParam().fossil;
  os.caller_sends(100, GetParam().typed);
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(Keys, TakenCharacters,
                         ::testing::Values(TakenCase{"a\x80\xc9\xff"
                                                     "b\r",
                                                     false, "ab"},             // 128..255 dropped
                                           TakenCase{"ab\x7f\r", false, "a"},  // 127 erases as Backspace does
                                           TakenCase{"a\x01\x1b\t\x0c\n"
                                                     "b\r",
                                                     false, "ab"},  // control characters ignored
                                           TakenCase{std::string("a\0b\r", 4), false, "ab"},  // a NUL is no key
                                           TakenCase{"a*b\r", true, "ab"},                    // FOSSIL mode drops "*"
                                           TakenCase{"a*b\r", false, "a*b"}));

// Most terminals send DEL (127) for Backspace. The input used to take it as a letter, echoed and
// kept in the reply, so that such a caller typing "5", Backspace, "6" asked for "5\x7f6", which reads
// as 5: a plainly wrong result, mended. DEL now edits as Backspace does, from either side.
class DeleteErases : public CallerInputTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DeleteErases, AsBackspaceDoes) {
  const bool local = GetParam();
  os.caller_sends(100, "ab");
  if (local)
    os.sysop_presses(200, Key::del);
  else
    os.caller_sends(200, "\x7f");
  os.caller_sends(300, "c\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "ac");
  EXPECT_EQ(os.sent.find('\x7f'), std::string::npos);
  EXPECT_NE(os.sent.find(echo_at(5, 10, "ab") + "\b \b" + echo_at(5, 11, "c")), std::string::npos) << os.sent;
  EXPECT_EQ(row_text(5).substr(9, 3), "ac ");
}

INSTANTIATE_TEST_SUITE_P(Sides, DeleteErases, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
  return i.param ? "local_keyboard" : "caller_line";
});

TEST_F(CallerInputTest, LocalKeysAreTypedIntoTheSameReply) {
  os.caller_sends(100, "1");
  os.sysop_presses(200, Key::character('2'));
  os.sysop_presses(300, Key::character('\xe9'));  // above 127: dropped on the local side too
  os.sysop_presses(400, Key::enter);
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "12");
}

TEST_F(CallerInputTest, LocalCharacterInTheSamePassWinsOverTheCallers) {
  os.caller_sends(100, "x");
  os.sysop_presses(100, Key::character('y'));
  os.caller_sends(200, "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "y");
}

TEST_F(CallerInputTest, FunctionKeyInTheSamePassLeavesTheCallersCharacter) {
  os.caller_sends(100, "x");
  os.sysop_presses(100, Key::up);
  os.caller_sends(200, "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "x");
  EXPECT_EQ(kit.session.time_adjustment, -5);
}

TEST_F(CallerInputTest, CharacterAbove127InThePassTakesNothing) {
  os.caller_sends(100, "\x90");
  os.sysop_presses(100, Key::character('y'));
  os.caller_sends(200, "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "");
}

TEST_F(CallerInputTest, ALineWrapsAtColumn80FromItsLastWord) {
  at(1, 1);
  const std::string first = std::string(70, 'a') + " ";
  os.caller_sends(100, first + "bbbbbbbb" + "cc\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, first + "bbbbbbbbcc");
  EXPECT_EQ(row_text(1), first + std::string(9, ' '));
  EXPECT_EQ(row_text(2).substr(0, 11), "bbbbbbbbcc ");
  // The tail is blanked where it began, then written again at the start of the next row.
  EXPECT_NE(os.sent.find("\x1b[1;72f        \x1b[0m\r\n\x1b[2;1fbbbbbbbb\x1b[0m"), std::string::npos);
  expect_cursor(3, 1);
}

// Without positioning, the word that moves is taken back with backspaces before it is blanked.
TEST_F(CallerInputTest, APlainTextCallerSeesTheMovedWordOnceOnly) {
  kit.session.ansi_flag = false;
  at(1, 1);
  const std::string first = std::string(70, 'a') + " ";
  os.caller_sends(100, first + "bbbbbbbb" + "cc\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, first + "bbbbbbbbcc");
  EXPECT_EQ(os.sent, first + "bbbbbbbb" + std::string(8, '\b') + std::string(8, ' ') + "\r\nbbbbbbbbcc\r\n");
}

TEST_F(CallerInputTest, ReplyJoinsEveryWrappedLineWithTheBlanksAtTheWrapPoints) {
  at(1, 1);
  const std::string line1 = std::string(75, 'a') + " ";
  const std::string line2 = std::string(3, 'b') + " " + std::string(74, 'c') + " ";
  os.caller_sends(100, line1 + line2 + "dd\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, line1 + line2 + "dd");
  EXPECT_EQ(row_text(2).substr(0, 79), line2.substr(0, 79));
  EXPECT_EQ(row_text(3).substr(0, 3), "dd ");
  expect_cursor(4, 1);
}

TEST_F(CallerInputTest, BackspaceOverTheStartOfAWrappedLineGoesToTheEndOfThePreviousOne) {
  // The call starts at column 10: the first wrapped line ends at its length plus that column.
  const std::string first = std::string(60, 'a') + " ";
  os.caller_sends(100, first + std::string(9, 'b'));
  os.caller_sends(200, std::string(9, '\b'));
  os.caller_sends(300, "\bZ\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, std::string(60, 'a') + "Z");
  const std::string sent = os.sent;
  const size_t back_up = sent.find("\x1b[5;71f\x1b[0m");  // the cursor put after the blank, one row up
  ASSERT_NE(back_up, std::string::npos);
  EXPECT_EQ(sent.find("\x1b[6;1fbbbbbbbbb\x1b[0m"), sent.find("\x1b[6;1f"));
  EXPECT_GT(sent.find(echo_at(5, 70, "Z")), back_up);  // the next backspace erased the blank
  EXPECT_EQ(row_text(5).substr(9, 62), std::string(60, 'a') + "Z ");
  EXPECT_EQ(row_text(6).substr(0, 10), std::string(10, ' '));
}

TEST_F(CallerInputTest, SecondWrappedLineComesBackToItsLengthPlusOne) {
  at(1, 1);
  const std::string line1 = std::string(78, 'a') + " ";
  const std::string line2 = std::string(70, 'b') + " ";
  os.caller_sends(100, line1 + line2 + std::string(8, 'c'));
  os.caller_sends(200, std::string(8, '\b'));
  os.caller_sends(300, "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, line1 + line2);
  EXPECT_NE(os.sent.find("\x1b[2;72f\x1b[0m"), std::string::npos);
}

TEST_F(CallerInputTest, ALineWithoutBlanksDoesNotWrap) {
  at(1, 1);
  os.caller_sends(100, std::string(85, 'x') + "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, std::string(85, 'x'));
  EXPECT_EQ(row_text(1), std::string(80, 'x'));
  EXPECT_EQ(row_text(2), std::string(80, ' '));
}

TEST_F(CallerInputTest, ATwentyFirstWrapEndsTheReplyAsEnterWould) {
  at(1, 1);
  const std::string screen_line = std::string(78, 'w') + " ";
  std::string typed;
  for (int i = 0; i < 21; ++i) typed += screen_line;
  os.caller_sends(100, typed + "more\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text.size(), 21 * screen_line.size());
  EXPECT_EQ(reply.text, typed);
  EXPECT_EQ(reply.ending, InputEnding::wrap_limit);
  EXPECT_EQ(unread(), "more\r");
  expect_cursor(22, 1);
}

TEST_F(CallerInputTest, AReplyNeverHoldsMoreThan21Rows) {
  at(1, 1);
  os.caller_sends(100, std::string(1700, 'x') + "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, std::string(21 * 80, 'x'));
  EXPECT_EQ(std::count(os.sent.begin(), os.sent.end(), '\a'), 20);
}

struct LengthCase {
  int16_t max_length;
  bool auto_return;
  std::string typed;
  std::string reply;
  long bells;
  std::string unread;
  InputEnding ending;
};

class MaxLength : public CallerInputTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MaxLength, Reply) {
  const auto& c = GetParam();
  os.caller_sends(100, c.typed);
  const InputReply reply = caller_input(kit, {.max_length = c.max_length, .auto_return = c.auto_return});
  EXPECT_EQ(reply.text, c.reply);
  EXPECT_EQ(reply.ending, c.ending);
  EXPECT_EQ(std::count(os.sent.begin(), os.sent.end(), '\a'), c.bells);
  EXPECT_EQ(unread(), c.unread);
  EXPECT_EQ(os.beeps, 0);  // the bell is the caller's only
  EXPECT_EQ(row_text(5).substr(9, c.reply.size() + 1), c.reply + " ");
}

INSTANTIATE_TEST_SUITE_P(Replies, MaxLength,
                         ::testing::Values(LengthCase{3, false, "abcde\r", "abc", 2, "", InputEnding::enter},
                                           LengthCase{3, false, "ab\bcd\r", "acd", 0, "", InputEnding::enter},
                                           LengthCase{1, true, "xyz", "x", 0, "yz", InputEnding::full_length},
                                           LengthCase{1, true, "\r", "", 0, "", InputEnding::enter},
                                           LengthCase{3, true, "abcd", "abc", 0, "d", InputEnding::full_length},
                                           LengthCase{0, false, "abcdefgh\r", "abcdefgh", 0, "", InputEnding::enter}));

// Where the echo before left the caller's cursor, the bell needs no place; elsewhere it gets one.
TEST_F(CallerInputTest, FullReplyBellIsABareBelAtTheCursorsPlace) {
  os.caller_sends(100, "ab\r");
  caller_input(kit, {.max_length = 1});
  EXPECT_EQ(os.sent, "\x1b[5;10f\x1b[0m\x1b[5;10fa\a\x1b[0m\r\n");
  EXPECT_EQ("", test::terminal_difference(os.sent, "\x1b[5;10f\x1b[0m\x1b[5;10fa\x1b[0m\x1b[5;11f\x1b[0m\a\r\n"));
  take_sent();
  at(5, 80);
  os.caller_sends(200, "cd\r");
  caller_input(kit, {.max_length = 1});
  EXPECT_EQ(os.sent, "\x1b[5;80f\x1b[0m\x1b[5;80fc\x1b[5;80f\a\x1b[0m\r\n");
  EXPECT_EQ("",
            test::terminal_difference(os.sent, "\x1b[5;80f\x1b[0m" + echo_at(5, 80, "c") + "\x1b[5;80f\x1b[0m\a\r\n"));
}

class CallTimeLimit : public CallerInputTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(CallTimeLimit, GivesUpWithWhatWasTypedAndNoNewLine) {
  os.caller_sends(2000, "ab");  // keys do not extend the call's own limit
  const InputReply reply = caller_input(kit, {.time_limit = GetParam()});
  EXPECT_EQ(reply.ending, InputEnding::timeout);
  EXPECT_EQ(reply.text, "ab");
  EXPECT_EQ(os.clock_ms, 6000);  // more than 5 seconds
  EXPECT_EQ(os.sent.find("\r\n"), std::string::npos);
  expect_cursor(5, 12);
}

INSTANTIATE_TEST_SUITE_P(Seconds, CallTimeLimit, ::testing::Values(5, -5));

TEST_F(CallerInputTest, TheMostNegativeTimeLimitIsALongOne) {
  os.caller_sends(10000, "ok\r");
  const InputReply reply = caller_input(kit, {.time_limit = std::numeric_limits<int32_t>::min()});
  EXPECT_EQ(reply.text, "ok");
  EXPECT_EQ(reply.ending, InputEnding::enter);
}

TEST_F(CallerInputTest, BackspaceOnAnEmptyReplyDoesNothing) {
  os.caller_sends(100, "\b\b");
  os.sysop_presses(200, Key::backspace);
  os.caller_sends(300, "\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "");
  EXPECT_EQ(os.sent, "\x1b[5;10f\x1b[0m\r\n");
  EXPECT_EQ(row_text(5), std::string(80, ' '));
}

TEST_F(CallerInputTest, BackspaceWithoutEchoStillErasesOnTheScreen) {
  output(kit, "XYZ", {.row = 5, .col = 1});
  take_sent();
  os.caller_sends(100, "ab\b\b\b\r");
  EXPECT_EQ(
      caller_input(kit, {.max_length = 80, .prompt_fore = light_cyan, .echo = false, .new_line_at_end = false}).text,
      "");
  EXPECT_EQ(os.sent, "\x1b[5;4f\x1b[0m\b \b\b \b");
  EXPECT_EQ(row_text(5).substr(0, 3), "X  ");
  expect_cursor(5, 2);
}

TEST_F(CallerInputTest, BackspaceWithTheLocalDisplayOffStillMovesTheCursor) {
  kit.session.local_display = false;
  os.caller_sends(100, "ab\bc\r");
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "ac");
  // The backspace leaves the caller's cursor where the kit does not follow it: "c" is placed again.
  EXPECT_NE(os.sent.find(echo_at(5, 10, "ab") + "\b \b" + echo_at(5, 11, "c")), std::string::npos);
}

TEST_F(CallerInputTest, LocalSessionSendsNothingButEchoesLocally) {
  kit.session.local_session = true;
  os.sysop_presses(100, Key::character('h'));
  os.sysop_presses(200, Key::character('i'));
  os.sysop_presses(300, Key::backspace);
  os.sysop_presses(400, Key::enter);
  const InputReply reply = read_line();
  EXPECT_EQ(reply.text, "h");
  EXPECT_EQ(os.sent, "");
  EXPECT_EQ(row_text(5).substr(9, 2), "h ");
}

// Starting one second after a refresh second, so that only the call's own pass refreshes.
struct PassClock : CallerInputTest {
  PassClock() : CallerInputTest(LocalTime{1995, 12, 21, 10, 49, 1, 0}) {
    // Moving the door's start back five minutes makes a refresh visible: minutes_left stays at 999
    // until the status lines are worked out again, and then drops to 994.
    kit.session.door_start_minute = static_cast<int16_t>(kit.session.door_start_minute - 5);
  }
};

TEST_F(PassClock, StatusLinesAreRefreshedWhenTheSecondIsAMultipleOf30) {
  // The clock starts at 10:49:01, so this call ends before second 30 is reached and the old value
  // must still stand.
  os.caller_sends(28000, "\r");  // 10:49:29
  read_line();
  EXPECT_EQ(kit.session.minutes_left, 999);
  os.caller_sends(30000, "\r");  // 10:49:31: the pass at 10:49:30 ran
  read_line();
  EXPECT_EQ(kit.session.minutes_left, 994);
}

// The side to flush, and which of the two inputs must be empty afterwards.
struct FlushCase {
  InputSide which;
  bool line_emptied;
  bool keys_emptied;
};

class InputFlush : public ::testing::TestWithParam<FlushCase> {};

TEST_P(InputFlush, EmptiesTheChosenSides) {
  FakePlatform os;
  Kit kit{os};
  os.line().open(LineSettings{});
  os.caller_sends(0, "abc");
  os.sysop_presses(0, Key::character('x'));
  input_flush(kit, GetParam().which);
  EXPECT_EQ(os.line().data_waiting(), !GetParam().line_emptied);
  EXPECT_EQ(!os.local_read_key(), GetParam().keys_emptied);
}

INSTANTIATE_TEST_SUITE_P(Sides, InputFlush,
                         ::testing::Values(FlushCase{InputSide::caller_line, true, false},
                                           FlushCase{InputSide::local_keyboard, false, true},
                                           FlushCase{InputSide::both, true, true},
                                           // a value beyond the named sides flushes both as well
                                           FlushCase{static_cast<InputSide>(3), true, true}));

}  // namespace
}  // namespace velmor
