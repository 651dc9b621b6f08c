/*
 * Checks how the screen model turns a stream of bytes into cells and a cursor. Each test takes a
 * fresh ScreenModel with a text window of rows 1 to 23, feeds it through screen_write, and reads
 * cells, rows or the cursor back. A table covers single control sequences; the separate tests
 * cover wrapping, scrolling, erasing, line ends and input that arrives in pieces. Rows 24 and 25
 * lie outside the window and must survive what happens inside it.
 */
#include "pure/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

ScreenModel text_window_screen() {
  ScreenModel s;
  screen_set_window(s, 1, 23);
  return s;
}

std::string row_prefix(const ScreenModel& s, int row, size_t n) { return screen_row_text(s, row).substr(0, n); }

// An attribute byte holds the foreground in its low four bits, the background in the next three
// and blink in the top bit. 0x1E is therefore background 1 (blue) with foreground 14 (yellow).
struct SequenceCase {
  const char* name;
  std::string bytes;
  int row, col;  // cursor afterwards
  int check_row, check_col;
  char ch;       // character expected there
  uint8_t attr;  // attribute expected there
};

class SequenceTable : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTable, CursorAndCell) {
  const auto& c = GetParam();
  ScreenModel s = text_window_screen();
  screen_write(s, c.bytes);
  EXPECT_EQ(s.row, c.row);
  EXPECT_EQ(s.col, c.col);
  // The cast matters for 0xDB: where char is signed it is negative and would not equal the
  // unsigned value in the cell.
  EXPECT_EQ(cell_at(s, c.check_row, c.check_col).ch, static_cast<uint8_t>(c.ch));
  EXPECT_EQ(cell_at(s, c.check_row, c.check_col).attr, c.attr);
}

// ANSI and attribute bytes number colours differently: red is 31 in the sequence but 4 in the
// attribute. In cursor_moves the cursor goes from 10,10 up to row 8, right to column 13, down to
// row 9 and left to column 12, where Q lands and moves it on to 13.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SequenceTable,
    ::testing::Values(SequenceCase{"position_f", "\x1b[5;10fX", 5, 11, 5, 10, 'X', 0x07},
                      SequenceCase{"position_H", "\x1b[3;4HY", 3, 5, 3, 4, 'Y', 0x07},
                      SequenceCase{"zero_params_home", "\x1b[9;9H\x1b[0;0HZ", 1, 2, 1, 1, 'Z', 0x07},
                      SequenceCase{"missing_params_home", "\x1b[9;9H\x1b[HZ", 1, 2, 1, 1, 'Z', 0x07},
                      SequenceCase{"bright_yellow_on_blue", "\x1b[1;33;44mA", 1, 2, 1, 1, 'A', 0x1E},
                      SequenceCase{"dark_red", "\x1b[0;31;40mA", 1, 2, 1, 1, 'A', 0x04},
                      SequenceCase{"blink_keeps_bold", "\x1b[1;37;40m\x1b[5;37;40mA", 1, 2, 1, 1, 'A', 0x8F},
                      SequenceCase{"reset", "\x1b[1;31;44m\x1b[0mA", 1, 2, 1, 1, 'A', 0x07},
                      SequenceCase{"cursor_moves", "\x1b[10;10H\x1b[2A\x1b[3C\x1b[B\x1b[DQ", 9, 13, 9, 12, 'Q', 0x07},
                      SequenceCase{"moves_clamp", "\x1b[1;1H\x1b[5A\x1b[5DQ", 1, 2, 1, 1, 'Q', 0x07},
                      SequenceCase{"save_restore", "\x1b[4;4H\x1b[s\x1b[10;10HA\x1b[uB", 4, 5, 4, 4, 'B', 0x07},
                      SequenceCase{"erase_line_from_cursor", "ABCDEF\x1b[1;3H\x1b[K", 1, 3, 1, 4, ' ', 0x07},
                      SequenceCase{"carriage_return_line_feed", "AB\r\nC", 2, 2, 2, 1, 'C', 0x07},
                      SequenceCase{"backspace_moves_left", "AB\bC", 1, 3, 1, 2, 'C', 0x07},
                      SequenceCase{"unknown_sequence_swallowed", "\x1b[6nA", 1, 2, 1, 1, 'A', 0x07},
                      SequenceCase{"cp437_glyph_kept", "\xdb", 1, 2, 1, 1, '\xdb', 0x07}),
    [](const ::testing::TestParamInfo<SequenceCase>& param_info) { return std::string(param_info.param.name); });

// The 80th character leaves the cursor on column 80 with the wrap still owed. A colour sequence in
// between neither performs the wrap nor cancels it, so y lands at 6,1.
TEST(ScreenModel, TextFillingColumn80WrapsWithTheNextCharacter) {
  ScreenModel s = text_window_screen();
  screen_write(s, "\x1b[5;1H" + std::string(80, 'x'));
  EXPECT_EQ(s.row, 5);
  EXPECT_EQ(s.col, 80);
  EXPECT_EQ(cell_at(s, 5, 80).ch, 'x');
  screen_write(s, "\x1b[0my");
  EXPECT_EQ(cell_at(s, 6, 1).ch, 'y');
  EXPECT_EQ(s.row, 6);
  EXPECT_EQ(s.col, 2);
}

TEST(ScreenModel, ScrollingStaysInsideTheTextWindow) {
  ScreenModel s = text_window_screen();
  screen_put_text(s, 24, 1, "status one", 0x70);
  screen_put_text(s, 25, 1, "status two", 0x70);
  screen_write(s, "top\x1b[23;1Hbottom\r\n");
  EXPECT_EQ(row_prefix(s, 22, 6), "bottom");  // moved up one row
  EXPECT_EQ(row_prefix(s, 23, 6), "      ");
  EXPECT_NE(row_prefix(s, 1, 3), "top");  // the top row scrolled away
  EXPECT_EQ(row_prefix(s, 24, 10), "status one");
  EXPECT_EQ(row_prefix(s, 25, 10), "status two");
  EXPECT_EQ(s.row, 23);
}

TEST(ScreenModel, AFullBottomRowScrollsOnlyWhenMoreTextFollows) {
  ScreenModel s = text_window_screen();
  screen_write(s, "\x1b[23;1H" + std::string(80, 'w'));
  EXPECT_EQ(row_prefix(s, 23, 3), "www");
  screen_write(s, "v");
  EXPECT_EQ(row_prefix(s, 22, 3), "www");
  EXPECT_EQ(row_prefix(s, 23, 2), "v ");
  EXPECT_EQ(s.row, 23);
  EXPECT_EQ(s.col, 2);
}

TEST(ScreenModel, EraseDisplayClearsWindowAndHomes) {
  ScreenModel s = text_window_screen();
  screen_put_text(s, 24, 1, "status", 0x70);
  screen_write(s, "\x1b[10;10Htext\x1b[1;37;44m\x1b[2J");
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(cell_at(s, 10, 10).ch, ' ');
  EXPECT_EQ(cell_at(s, 10, 10).attr, 0x1F);  // cleared in the current colour
  EXPECT_EQ(row_prefix(s, 24, 6), "status");
}

// A sequence can be cut at any byte, so its unfinished part has to stay in the ScreenModel:
// nothing else passes from one call to the next.
TEST(ScreenModel, SameScreenWhetherWholeOrByteByByte) {
  const std::string bytes = "\x1b[2;3H\x1b[1;32;41mgreen\x1b[0m\r\nplain\x1b[5;5f\x1b[s\x1b[0;36;40mX\x1b[u\x1b[K";
  ScreenModel whole = text_window_screen();
  ScreenModel split = text_window_screen();
  screen_write(whole, bytes);
  for (char c : bytes) screen_write(split, std::string_view(&c, 1));
  EXPECT_EQ(whole.cells, split.cells);
  EXPECT_EQ(whole.row, split.row);
  EXPECT_EQ(whole.col, split.col);
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

// The full row 22 still owes a wrap. The line end must use that wrap up, not add to it, or the
// cursor would go down twice and scroll the window.
TEST(ScreenModel, LineEndAfterAFullRowAdvancesOnce) {
  ScreenModel s = text_window_screen();
  screen_write(s, "\x1b[22;1H" + std::string(80, 'x') + "\x1b[0m");
  screen_line_end(s);
  EXPECT_EQ(s.row, 23);
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(row_prefix(s, 22, 1), "x");  // nothing scrolled
  screen_line_end(s);                    // an ordinary line end on row 23 scrolls
  EXPECT_EQ(row_prefix(s, 21, 1), "x");
}

TEST(ScreenModel, NulShowsAsABlankCell) {
  ScreenModel s = text_window_screen();
  // The length is given because a string built from the bare literal would stop at the NUL. The
  // cell keeps 0 itself, not a space, and the cursor still advances.
  screen_write(s, std::string("a\0b", 3));
  EXPECT_EQ(cell_at(s, 1, 2).ch, 0);
  EXPECT_EQ(cell_at(s, 1, 3).ch, 'b');
}

}  // namespace
}  // namespace velmor
