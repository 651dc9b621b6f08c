/*
 * Checks output, new_line, clear_screen and clear_to_end_of_line from two sides: the bytes a
 * remote caller is sent and the cells of the local screen model. The kit's cursor ties the calls
 * together, since text given without a row or column goes where the call before left it. Bytes
 * pile up in os.sent until take_sent returns and empties them, so a test with several steps takes
 * them in between. Session flags choose between ANSI with or without colour, plain text and a
 * local session. Key echoes are a path of their own, in which consecutive calls share the place
 * and colour already sent.
 */
#include "kit/screen/output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "kit/screen/caller_stream.h"
#include "kit/session/file_display.h"
#include "kit/session/terminal_detection.h"
#include "platform/fake_platform.h"
#include "support/caller_terminal.h"
#include "support/kit_test.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

// A kit as start-up leaves it for a remote ANSI colour caller: text window rows 1 to 23.
struct OutputTest : test::KitTest {
  OutputTest() { kit.session.colour_flag = true; }
};

// The order is position, colour, text, reset. Yellow is a bright colour, so its sequence has a 1
// before the 33. Five characters from column 10 leave the cursor at 15, one past the last letter.
TEST_F(OutputTest, WorkedExampleAnsiCaller) {
  output(kit, "Hello", {.fore = yellow, .back = blue, .row = 5, .col = 10});
  EXPECT_EQ(os.sent, "\x1b[5;10f\x1b[1;33;44mHello\x1b[0m");
  expect_cursor(5, 15);
}

// Position and colours are dropped for a caller without ANSI, yet the kit still counts its cursor
// from the row and column asked for.
TEST_F(OutputTest, WorkedExamplePlainTextCaller) {
  kit.session.ansi_flag = false;
  output(kit, "Hello", {.fore = yellow, .back = blue, .row = 5, .col = 10});
  EXPECT_EQ(os.sent, "Hello");
  expect_cursor(5, 15);
}

// Empty text is not skipped: the position goes out, with colour and reset around nothing. The
// fields left out show the default colours, white on black.
TEST_F(OutputTest, EmptyTextMovesTheCallersCursor) {
  output(kit, "", {.row = 5, .col = 10});
  EXPECT_EQ(os.sent, "\x1b[5;10f\x1b[1;37;40m\x1b[0m");
  expect_cursor(5, 10);
}

// The start column is half of what the text leaves free of 80 columns, and at least 1: 20
// characters give (80 - 20) / 2 = 30, and 79 give 0, raised to 1. Text of 81 characters no longer
// fits, so it starts at the column the cursor already had.
struct CentreCase {
  size_t length;
  int16_t col;  // where the text is sent
  // Start plus length, held at 80: 30 + 20 = 50, while 80 characters from column 1 would give 81.
  int16_t col_after;
};

class Centring : public OutputTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(Centring, StartColumn) {
  const auto& c = GetParam();
  // Column 7 is what the 81-character case falls back to; row 4 is kept because no row is given.
  at(4, 7);
  kit.session.colour_flag = false;
  output(kit, std::string(c.length, 'x'), {.fore = light_grey, .centre = true});
  EXPECT_EQ(os.sent, "\x1b[4;" + std::to_string(c.col) + "f" + std::string(c.length, 'x') + "\x1b[0m");
  expect_cursor(4, c.col_after);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Centring,
                         ::testing::Values(CentreCase{20, 30, 50}, CentreCase{78, 1, 79}, CentreCase{79, 1, 80},
                                           CentreCase{80, 1, 80}, CentreCase{81, 7, 80}, CentreCase{0, 40, 40}));

// The two tildes are markup and take no width. Counting them would give (80 - 22) / 2 = 29 instead
// of 30, so the length has to be taken after the markup is removed.
TEST_F(OutputTest, CentringCountsThePlainText) {
  output(kit, "~" + std::string(20, 'x') + "~", {.fore = light_grey, .row = 2, .centre = true, .markup = true});
  EXPECT_EQ(os.sent.substr(0, 7), "\x1b[2;30f");
}

// A 0 keeps the cursor's own row or column, so {0, 0} stays at (7, 9) and {0, 81} becomes (7, 80).
// Other values are brought into rows 1 to 23 and columns 1 to 80: -4 becomes 1, and 24 and 25
// become 23.
struct ClampCase {
  int16_t row, col;  // arguments, the cursor being at (7, 9) before
  int16_t sent_row, sent_col;
};

class Clamping : public OutputTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(Clamping, PositionStaysInTheTextArea) {
  const auto& c = GetParam();
  at(7, 9);
  output(kit, "", {.fore = light_grey, .row = c.row, .col = c.col});
  EXPECT_EQ(os.sent, "\x1b[" + std::to_string(c.sent_row) + ";" + std::to_string(c.sent_col) + "f\x1b[0;37;40m\x1b[0m");
  expect_cursor(c.sent_row, c.sent_col);
}

INSTANTIATE_TEST_SUITE_P(Positions, Clamping,
                         ::testing::Values(ClampCase{0, 0, 7, 9}, ClampCase{24, 3, 23, 3}, ClampCase{25, 3, 23, 3},
                                           ClampCase{-4, 81, 1, 80}, ClampCase{23, 80, 23, 80},
                                           ClampCase{0, 81, 7, 80}));

// The cursor itself may stand outside the text area, and is brought back before anything is sent.
// The two letters would then take the column to 82, so it is held at 80.
TEST_F(OutputTest, KeptPositionIsClampedToo) {
  at(30, 95);
  output(kit, "ab", {.fore = light_grey});
  EXPECT_EQ(os.sent.substr(0, 8), "\x1b[23;80f");
  expect_cursor(23, 80);
}

// Values out of range are replaced, not wrapped: 16 is one past white, and dark_grey is no
// background colour. Wrapping both would give black on black, which could not be read.
TEST_F(OutputTest, OutOfRangeColoursGiveWhiteOnBlack) {
  output(kit, "a", {.fore = static_cast<PcColour>(16), .back = dark_grey, .row = 1, .col = 1});
  EXPECT_EQ(os.sent, "\x1b[1;1f\x1b[1;37;40ma\x1b[0m");
}

// Bright needs attribute 1 and blink needs 5; they go out as two sequences, both with the colours
// in them.
TEST_F(OutputTest, BlinkBrightColourSendsBoldThenBlink) {
  output(kit, "Hi", {.fore = yellow, .back = blue, .blink = true, .row = 1, .col = 1});
  EXPECT_EQ(os.sent, "\x1b[1;1f\x1b[1;33;44m\x1b[5;33;44mHi\x1b[0m");
}

// One sequence is enough here: the 0 that a dark colour starts with becomes 5. Nothing in it
// resets, so it counts on the reset that closed the line before.
TEST_F(OutputTest, BlinkDarkColourReplacesTheAttributeDigit) {
  output(kit, "Hi", {.fore = cyan, .blink = true, .row = 1, .col = 1});
  EXPECT_EQ(os.sent, "\x1b[1;1f\x1b[5;36;40mHi\x1b[0m");
}

// The bell follows the closing reset for an ANSI caller and the text itself for a plain-text one.
// os.beeps counts the local machine's bell, which must stay silent.
TEST_F(OutputTest, BeepGoesAfterTheLine) {
  output(kit, "", {.beep = true, .row = 3, .col = 4});
  EXPECT_EQ(os.sent, "\x1b[3;4f\x1b[1;37;40m\x1b[0m\a");
  kit.session.ansi_flag = false;
  take_sent();
  output(kit, "Full", {.beep = true});
  EXPECT_EQ(os.sent, "Full\a");
  EXPECT_EQ(os.beeps, 0);
}

// A key's echo in light cyan at row 5, column 10, for a remote ANSI colour caller.
struct KeyEchoTest : test::RemoteCallerTest {
  KeyEchoTest() { kit.session.colour_flag = true; }
  // Holds the file that the an_ansi_screen operation shows.
  TempDir dir;
  // Gives no row or column, so the kit's cursor decides where the key lands.
  void echo(const std::string& key) { output(kit, key, {.fore = light_cyan, .key_echo = true}); }
};

// An echo leaves its colour in force at the caller, so the next one in the same colour and right
// behind it is sent as its character alone: 'a' goes with position and colour, 'b' as one byte.
// The reset left out is sent before the first text that needs another colour.
TEST_F(KeyEchoTest, LeavesOutThePlaceAndColourTheEchoBeforeLeftAndOwesItsReset) {
  echo("a");
  echo("b");
  EXPECT_EQ(take_sent(), "\x1b[5;10f\x1b[1;36;40mab");
  output(kit, "c", {.fore = light_red, .key_echo = true});  // another colour: the reset goes first
  EXPECT_EQ(take_sent(), "\x1b[0m\x1b[5;12f\x1b[1;31;40mc");
  at(5, 20);
  echo("d");  // elsewhere in the first colour
  EXPECT_EQ(take_sent(), "\x1b[0m\x1b[5;20f\x1b[1;36;40md");
  // Still the colour of 'd' but another column, so just the position goes ahead of the character.
  at(5, 80);
  echo("e");
  echo("f");  // where the cursor is after column 80 depends on the terminal: placed again
  echo("f");  // the same again there changes nothing
  EXPECT_EQ(take_sent(), "\x1b[5;80fe\x1b[5;80ff");
  // These calls have the default white, but with no text to show in it neither a colour nor a
  // reset is sent.
  output(kit, "", {.beep = true, .key_echo = true});  // a full reply's bell: placed, then alone
  output(kit, "", {.beep = true, .key_echo = true});
  EXPECT_EQ(take_sent(), "\x1b[5;80f\a\a");
  at(5, 30);
  echo("\x7f");  // a terminal may not step over DEL
  // The kit counts DEL as one column, from 30 to 31, and places 'g' there afresh. The colour is
  // not in doubt, so it is not repeated.
  echo("g");
  EXPECT_EQ(take_sent(), "\x1b[5;30f\x7f\x1b[5;31fg");
  EXPECT_EQ(row_text(5).substr(9, 3), "abc");  // the local screen as before
}

struct BetweenEchoesCase {
  const char* name;
  std::function<void(KeyEchoTest&)> operation;
};

class BetweenTwoEchoes : public KeyEchoTest, public ::testing::WithParamInterface<BetweenEchoesCase> {};

// Whatever else the caller gets between two echoes, the first's colour ends before it, and the
// second echo, though the kit's cursor is back where the first left it, is placed and coloured.
TEST_P(BetweenTwoEchoes, TheSecondIsWholeAgain) {
  echo("a");
  take_sent();
  GetParam().operation(*this);
  EXPECT_TRUE(take_sent().starts_with("\x1b[0m")) << "the first echo's colour is still in force";
  // Column 11 is where 'a' in column 10 left the cursor. A shortcut that looked at the cursor
  // alone would send a bare 'b' here, in the wrong place and colour.
  at(5, 11);
  echo("b");
  EXPECT_EQ(take_sent(), "\x1b[5;11f\x1b[1;36;40mb");
}

// The operations reach the caller by different functions, from ordinary output to raw bytes and
// the terminal query, and the owed reset has to come first in all of them. A new way of sending to
// the caller belongs in this list.
INSTANTIATE_TEST_SUITE_P(
    Operations, BetweenTwoEchoes,
    ::testing::Values(BetweenEchoesCase{"a_text", [](KeyEchoTest& f) { output(f.kit, "x", {.row = 9, .col = 1}); }},
                      BetweenEchoesCase{"a_new_line", [](KeyEchoTest& f) { new_line(f.kit); }},
                      BetweenEchoesCase{"a_screen_clear", [](KeyEchoTest& f) { clear_screen(f.kit); }},
                      BetweenEchoesCase{"a_line_clearing",
                                        [](KeyEchoTest& f) { clear_to_end_of_line(f.kit, {.row = 5, .col = 11}); }},
                      BetweenEchoesCase{"a_backspace", [](KeyEchoTest& f) { send_to_caller(f.kit, "\b \b"); }},
                      BetweenEchoesCase{"an_ansi_screen",
                                        [](KeyEchoTest& f) {
                                          // With clear_first off the file's own bytes come next
                                          // after the echo, so the reset cannot come from a screen
                                          // clear ahead of it.
                                          f.dir.write("title.ans", "\x1b[2J\x1b[10;10H\x1b[1;35mWelcome\x1b[5A\r\n");
                                          display_text_file(f.kit, (f.dir.path / "title.ans").string(),
                                                            {.clear_first = false});
                                        }},
                      BetweenEchoesCase{"the_terminal_query",
                                        [](KeyEchoTest& f) {
                                          // The caller's cursor report, row 5 and column 11, is
                                          // set 100 ms ahead of the clock, so that the query has
                                          // an answer to wait for.
                                          f.os.caller_sends(f.os.clock_ms + 100, "\x1b[5;11R");
                                          terminal_detection(f.kit);
                                        }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Colour off drops the colours given, the blink and the colours in the markup, but the markup
// characters are still taken out. "Say hi now" is 10 characters, so the cursor goes from column 2
// to 12.
TEST_F(OutputTest, ColourOffSendsPositionPlainTextAndReset) {
  kit.session.colour_flag = false;
  output(kit, "Say %^hi^ now", {.fore = light_red, .back = red, .blink = true, .row = 6, .col = 2, .markup = true});
  EXPECT_EQ(os.sent, "\x1b[6;2fSay hi now\x1b[0m");
  expect_cursor(6, 12);
}

// The text returned is fed into the next call, which is why as_written at the end gives capitals:
// it leaves the text as it receives it and does not bring back the first spelling.
TEST_F(OutputTest, CaseChangesTheTextGivenBack) {
  std::string text = "HeLLo World 1!";
  text = output(kit, text, {.fore = light_grey, .row = 1, .col = 1, .text_case = TextCase::lower});
  EXPECT_EQ(text, "hello world 1!");
  EXPECT_EQ(os.sent, "\x1b[1;1f\x1b[0;37;40mhello world 1!\x1b[0m");
  text = output(kit, text, {.fore = light_grey, .row = 1, .col = 1, .text_case = TextCase::upper});
  EXPECT_EQ(text, "HELLO WORLD 1!");
  text = output(kit, text, {.fore = light_grey, .row = 1, .col = 1, .text_case = TextCase::as_written});
  EXPECT_EQ(text, "HELLO WORLD 1!");
}

// With pairs off the @ signs are ordinary text. With pairs on they vanish and 'a' turns bright
// cyan; the line's own colour is closed before it and opened again after it, hence the empty
// colour and reset on both sides.
TEST_F(OutputTest, MarkupPairsOffLeavesThePairsUncoloured) {
  output(kit, "@a@", {.fore = light_grey, .row = 1, .col = 1, .markup = true, .markup_pairs = false});
  EXPECT_EQ(take_sent(), "\x1b[1;1f\x1b[0;37;40m@a@\x1b[0m");
  output(kit, "@a@", {.fore = light_grey, .row = 1, .col = 1, .markup = true});
  EXPECT_EQ(os.sent, "\x1b[1;1f\x1b[0;37;40m\x1b[0m\x1b[1;36;40ma\x1b[0m\x1b[0;37;40m\x1b[0m");
}

// Row 23 with a newline and a bell would otherwise send text, bell and the scrolling sequence. The
// bell is not sounded on the local machine either.
TEST_F(OutputTest, LocalSessionSendsNothing) {
  kit.session.local_session = true;
  output(kit, "Hello", {.fore = yellow, .back = blue, .beep = true, .row = 23, .col = 10, .newline = true});
  new_line(kit, 3);
  clear_screen(kit, green);
  clear_to_end_of_line(kit, {.row = 4, .col = 5});
  EXPECT_EQ(os.sent, "");
  EXPECT_EQ(os.beeps, 0);
}

TEST_F(OutputTest, LocalSessionStillShowsTheLocalCopy) {
  kit.session.local_session = true;
  kit.session.local_display = true;
  output(kit, "Hello", {.fore = yellow, .back = blue, .beep = true, .row = 5, .col = 10});
  EXPECT_EQ(screen_row_text(os.screen(), 5).substr(9, 5), "Hello");
  EXPECT_EQ(os.sent, "");
}

TEST_F(OutputTest, NewLineSendsCrLfAndMovesDown) {
  at(5, 30);
  new_line(kit, 2);
  EXPECT_EQ(os.sent, "\r\n\r\n");
  expect_cursor(7, 1);
}

TEST_F(OutputTest, NewLineCountBelowOneDoesNothing) {
  at(5, 30);
  new_line(kit, 0);
  new_line(kit, -2);
  EXPECT_EQ(os.sent, "");
  expect_cursor(5, 30);
}

// A new line from the bottom row: an ANSI caller's cursor goes down to the terminal's last row, one
// line feed scrolls, and the cursor is back on row 23; a plain-text caller keeps the two line ends.
struct BottomNewLineCase {
  const char* name;
  bool ansi;
  const char* sent;
};

class NewLineAtRow23 : public OutputTest, public ::testing::WithParamInterface<BottomNewLineCase> {};

// Both calls must send the same bytes, though the first starts in column 12 and the second in
// column 1. Going 99 rows down stops at the terminal's last row, so its height need not be known.
TEST_P(NewLineAtRow23, SendsWhatScrollsTheCallerOnce) {
  const auto& c = GetParam();
  kit.session.ansi_flag = c.ansi;
  at(23, 12);
  new_line(kit, 1);
  EXPECT_EQ(take_sent(), c.sent);
  expect_cursor(23, 1);
  new_line(kit, 1);
  EXPECT_EQ(os.sent, c.sent);
}

INSTANTIATE_TEST_SUITE_P(Callers, NewLineAtRow23,
                         ::testing::Values(BottomNewLineCase{"ansi", true, "\x1b[99B\r\n\x1b[23;1f"},
                                           BottomNewLineCase{"plain_text", false, "\r\n\r\n"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The reset comes before the line end, so the scroll no longer happens in the text's colours.
TEST_F(OutputTest, OutputNewlineFollowsTheText) {
  output(kit, "end", {.fore = light_grey, .row = 23, .col = 1, .newline = true});
  EXPECT_EQ(os.sent, "\x1b[23;1f\x1b[0;37;40mend\x1b[0m\x1b[99B\r\n\x1b[23;1f");
  expect_cursor(23, 1);
}

// Lines written one after another scroll both screens alike, on a caller's terminal of 24 and of 25
// rows, also with two new lines in a row on the bottom row: the caller's rows 1 to 23 are the local ones.
TEST_F(OutputTest, ScrollingKeepsTheCallersScreenInStepWithTheLocalOne) {
  kit.session.local_display = true;
  for (int n = 1; n <= 30; ++n) {
    output(kit, "line " + std::to_string(n), {.fore = light_grey, .newline = true});
    if (n % 10 == 0) new_line(kit, 1);
  }
  output(kit, "last", {.fore = light_grey});
  for (int rows : {24, 25}) {
    // Replays the bytes on a model terminal of this height; the same bytes have to suit both
    // heights.
    const ScreenModel caller = test::caller_terminal(os.sent, rows);
    for (int r = 1; r <= last_text_row; ++r)
      EXPECT_EQ(screen_row_text(caller, r), row_text(r)) << rows << " rows, row " << r;
    EXPECT_EQ(caller.row, os.screen().row) << rows << " rows";
    EXPECT_EQ(caller.col, os.screen().col) << rows << " rows";
  }
  EXPECT_EQ(row_text(21).substr(0, 7), "line 30");
  EXPECT_EQ(row_text(22), std::string(80, ' '));
  EXPECT_EQ(row_text(23).substr(0, 4), "last");
}

// The results agree with the remainder after division by 8: 12 gives 4, 17 gives 1 and 40 gives 0.
// A negative number comes back as it was and is sent as black. PC and ANSI numbers swap red and
// blue, so 4 is sent as 41 and 1 as 44.
struct ClearCase {
  int16_t back, back_after;
  const char* background;
};

class ClearScreen : public OutputTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearScreen, BringsBackgroundIntoRange) {
  const auto& c = GetParam();
  at(9, 9);
  EXPECT_EQ(clear_screen(kit, static_cast<PcColour>(c.back)), c.back_after);
  EXPECT_EQ(os.sent, std::string("\x1b[1;37;") + c.background + "\x1b[2J");
  expect_cursor(1, 1);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, ClearScreen,
                         ::testing::Values(ClearCase{12, 4, "41m"}, ClearCase{40, 0, "40m"}, ClearCase{0, 0, "40m"},
                                           ClearCase{7, 7, "47m"}, ClearCase{8, 0, "40m"}, ClearCase{17, 1, "44m"},
                                           ClearCase{31, 7, "47m"}, ClearCase{32, 0, "40m"}, ClearCase{-3, -3, "40m"}));

TEST_F(OutputTest, ClearScreenForAPlainTextCallerSendsFormFeed) {
  kit.session.ansi_flag = false;
  clear_screen(kit, blue);
  EXPECT_EQ(os.sent, "\f");
}

// Unlike output, this function neither clamps nor takes 0 as the current place: outside rows 1 to
// 23 or columns 1 to 80 it leaves caller, cursor and cells alone. The four pairs are one step
// outside on one side each.
TEST_F(OutputTest, ClearToEndOfLineOutsideTheTextAreaDoesNothing) {
  kit.session.local_display = true;
  at(6, 6);
  const ScreenModel before = os.screen();
  for (auto [row, col] : {std::pair<int16_t, int16_t>{0, 5}, {24, 5}, {5, 0}, {5, 81}}) {
    clear_to_end_of_line(kit, {.row = row, .col = col, .back = blue});
    EXPECT_EQ(os.sent, "") << row << "," << col;
    expect_cursor(6, 6);
  }
  EXPECT_EQ(os.screen().cells, before.cells);
}

// The erase works from the cursor in the colour in force, so the order is move, colour, erase; the
// second move puts the cursor back and its reset ends the blue. Of 80 columns 19 keep their x and
// 61 turn blank. 0x1F is blue (1) in the high digit and white (15) in the low one.
TEST_F(OutputTest, ClearToEndOfLineClearsBothSidesAndLeavesTheCursorThere) {
  kit.session.local_display = true;
  screen_fill_rows(os.screen(), 1, 23, 0x07);
  screen_put_text(os.screen(), 7, 1, std::string(80, 'x'), 0x07);
  at(2, 3);
  clear_to_end_of_line(kit, {.row = 7, .col = 20, .back = blue});
  // The bytes of an empty output at (7, 20) in black on black.
  const std::string move = "\x1b[7;20f\x1b[0;30;40m\x1b[0m";
  EXPECT_EQ(os.sent, move + "\x1b[1;37;44m\x1b[0K" + move);
  expect_cursor(7, 20);
  const ScreenModel& s = os.screen();
  EXPECT_EQ(screen_row_text(s, 7), std::string(19, 'x') + std::string(61, ' '));
  EXPECT_EQ(cell_at(s, 7, 19).attr, 0x07);
  EXPECT_EQ(cell_at(s, 7, 20).attr, 0x1F);
  EXPECT_EQ(cell_at(s, 7, 80).attr, 0x1F);
  EXPECT_EQ(s.row, 7);
  EXPECT_EQ(s.col, 20);
}

// The erase sequence would reach a plain-text caller's screen as text; only the local side is cleared.
TEST_F(OutputTest, ClearToEndOfLineSendsAPlainTextCallerNothing) {
  kit.session.ansi_flag = false;
  kit.session.local_display = true;
  screen_put_text(os.screen(), 7, 1, std::string(80, 'x'), 0x07);
  clear_to_end_of_line(kit, {.row = 7, .col = 20});
  EXPECT_EQ(os.sent, "");
  EXPECT_EQ(screen_row_text(os.screen(), 7), std::string(19, 'x') + std::string(61, ' '));
  expect_cursor(7, 20);
}

// Column 80 of row 23 is the last cell of the text area. If filling it counted as a wrap, the area
// would scroll and "above" would leave row 22.
TEST_F(OutputTest, ClearToEndOfLineOnTheBottomRowDoesNotScrollTheLocalScreen) {
  kit.session.local_display = true;
  screen_put_text(os.screen(), 22, 1, "above", 0x07);
  screen_put_text(os.screen(), 23, 1, "prompt", 0x07);
  clear_to_end_of_line(kit, {.row = 23, .col = 1});
  EXPECT_EQ(screen_row_text(os.screen(), 22).substr(0, 5), "above");
  EXPECT_EQ(screen_row_text(os.screen(), 23), std::string(80, ' '));
  expect_cursor(23, 1);
}

TEST_F(OutputTest, LocalCopyShowsTheTextInItsColours) {
  kit.session.local_display = true;
  output(kit, "Hello", {.fore = yellow, .back = blue, .row = 5, .col = 10});
  const ScreenModel& s = os.screen();
  EXPECT_EQ(screen_row_text(s, 5).substr(8, 7), " Hello ");
  for (int c = 10; c <= 14; ++c) EXPECT_EQ(cell_at(s, 5, c).attr, 0x1E) << c;
  EXPECT_EQ(cell_at(s, 5, 9).attr, 0x07);
  EXPECT_EQ(cell_at(s, 5, 15).attr, 0x07);
  EXPECT_EQ(s.row, 5);
  EXPECT_EQ(s.col, 15);
  EXPECT_EQ(s.attr, 0x07);  // as the line's closing reset left it, like the caller's terminal
}

// A dark blinking colour's sequence resets nothing; the local copy still shows it dark, call after call.
TEST_F(OutputTest, LocalCopyOfDarkBlinkStaysDark) {
  kit.session.local_display = true;
  output(kit, "a", {.fore = cyan, .blink = true, .row = 2, .col = 1});
  output(kit, "b", {.fore = cyan, .blink = true, .row = 2, .col = 2});
  EXPECT_EQ(cell_at(os.screen(), 2, 1).attr, 0x83);
  EXPECT_EQ(cell_at(os.screen(), 2, 2).attr, 0x83);
}

// The letter inside the markup is blinking white, 0x80 + 15 = 0x8F; after the closing brace the
// line's light red, 0x0C, is back.
TEST_F(OutputTest, LocalCopyOfMarkupAndBlink) {
  kit.session.local_display = true;
  output(kit, "a%}b}c", {.fore = light_red, .row = 3, .col = 1, .markup = true});
  const ScreenModel& s = os.screen();
  EXPECT_EQ(screen_row_text(s, 3).substr(0, 3), "abc");
  EXPECT_EQ(cell_at(s, 3, 1).attr, 0x0C);
  EXPECT_EQ(cell_at(s, 3, 2).attr, 0x8F);
  EXPECT_EQ(cell_at(s, 3, 3).attr, 0x0C);
}

// Such a caller is sent no position, so the local copy cannot take its place from the bytes and
// needs the kit's cursor.
TEST_F(OutputTest, LocalCopyForAPlainTextCallerGoesToTheKitsCursor) {
  kit.session.local_display = true;
  kit.session.ansi_flag = false;
  output(kit, "Hi", {.fore = yellow, .back = blue, .row = 8, .col = 70});
  EXPECT_EQ(screen_row_text(os.screen(), 8).substr(69, 2), "Hi");
}

// With the local display off only the drawing stops: the cells still follow the caller's screen.
TEST_F(OutputTest, TheLocalCellsFollowTheCallerWithTheLocalDisplayOff) {
  kit.session.local_display = false;
  output(kit, "Hello", {.fore = yellow, .back = blue, .row = 5, .col = 10, .newline = true});
  output(kit, "there", {.fore = yellow, .back = blue});
  EXPECT_EQ(row_text(5).substr(9, 5), "Hello");
  EXPECT_EQ(row_text(6).substr(0, 5), "there");
  clear_to_end_of_line(kit, {.row = 5, .col = 11});
  EXPECT_EQ(row_text(5).substr(9, 5), "H    ");
  clear_screen(kit, blue);
  EXPECT_EQ(row_text(6), std::string(80, ' '));
  EXPECT_EQ(cell_at(os.screen(), 6, 1).attr >> 4, blue);
}

// Row 24 lies outside the region that scrolls: "top" leaves row 1 and "last" moves up to 22, while
// "status" stays.
TEST_F(OutputTest, LocalNewLineAtRow23ScrollsTheTextAreaOnly) {
  kit.session.local_display = true;
  screen_put_text(os.screen(), 24, 1, "status", 0x70);
  output(kit, "top", {.fore = light_grey, .row = 1, .col = 1});
  output(kit, "last", {.fore = light_grey, .row = 23, .col = 1, .newline = true});
  const ScreenModel& s = os.screen();
  EXPECT_EQ(screen_row_text(s, 22).substr(0, 4), "last");
  EXPECT_EQ(screen_row_text(s, 23), std::string(80, ' '));
  EXPECT_EQ(screen_row_text(s, 1).substr(0, 3), "   ");
  EXPECT_EQ(screen_row_text(s, 24).substr(0, 6), "status");
  EXPECT_EQ(s.row, 23);
  EXPECT_EQ(s.col, 1);
}

// Rows 24 and 25 are not cleared: the status refresh that ends a clear screen draws the caller status.
TEST_F(OutputTest, LocalClearScreenClearsTheTextAreaOnly) {
  kit.session.local_display = true;
  kit.session.node_number = 7;
  screen_put_text(os.screen(), 24, 1, "status", 0x70);
  screen_put_text(os.screen(), 23, 1, "text", 0x07);
  clear_screen(kit, blue);
  EXPECT_EQ(screen_row_text(os.screen(), 23), std::string(80, ' '));
  EXPECT_EQ(cell_at(os.screen(), 23, 1).attr, 0x1F);
  EXPECT_EQ(screen_row_text(os.screen(), 24).substr(0, 3), "7 (");
  EXPECT_EQ(cell_at(os.screen(), 24, 1).attr, 0x4E);

  kit.session.ansi_flag = false;
  // Puts text back so that the second clear, now for a plain-text caller, has something to remove;
  // both kinds of caller must give the same local result.
  screen_put_text(os.screen(), 23, 1, "text", 0x07);
  clear_screen(kit, green);
  EXPECT_EQ(screen_row_text(os.screen(), 23), std::string(80, ' '));
  EXPECT_EQ(cell_at(os.screen(), 23, 1).attr >> 4, 2);
  EXPECT_EQ(screen_row_text(os.screen(), 24).substr(0, 3), "7 (");
  EXPECT_EQ(cell_at(os.screen(), 24, 1).attr, 0x4E);
}

// The mask 0xF0 covers the background and the blink bit, so none of the bits of -3 may leak into
// the cell.
TEST_F(OutputTest, LocalPlainClearWithANegativeBackgroundIsBlack) {
  kit.session.local_display = true;
  kit.session.ansi_flag = false;
  EXPECT_EQ(clear_screen(kit, static_cast<PcColour>(-3)), -3);
  EXPECT_EQ(cell_at(os.screen(), 1, 1).attr & 0xF0, 0);
}

}  // namespace
}  // namespace velmor
