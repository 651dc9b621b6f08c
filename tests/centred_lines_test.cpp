// Centred lines on their rows: placed for an ANSI caller, brought down by line ends and centred by
// blanks for a plain-text caller.
#include "kit/screen/centred_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "support/kit_test.h"

namespace velmor {
namespace {

struct PlainCase {
  const char* name;
  int16_t cursor_row, cursor_col;
  const char* line_ends;  // sent before the blanks
};

class CentredOnRowForAPlainTextCaller : public test::KitTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(CentredOnRowForAPlainTextCaller, ComesDownAndIsCentredByBlanks) {
  const auto& c = GetParam();
  kit.session.ansi_flag = false;
  kit.session.local_display = true;
  at(c.cursor_row, c.cursor_col);
  output_centred_on_row(kit, "@Hello@ there", {.fore = yellow, .row = 5, .markup = true});
  // "Hello there" is 11 characters: centred, it starts in column 34.
  EXPECT_EQ(os.sent, std::string(c.line_ends) + std::string(33, ' ') + "Hello there");
  EXPECT_EQ(row_text(kit.screen.cursor_row).substr(33, 11), "Hello there");
  expect_cursor(kit.screen.cursor_row, 45);
}

INSTANTIATE_TEST_SUITE_P(Cursors, CentredOnRowForAPlainTextCaller,
                         ::testing::Values(PlainCase{"above_the_row", 2, 1, "\r\n\r\n\r\n"},
                                           PlainCase{"on_the_row_after_text", 5, 20, "\r\n"},
                                           PlainCase{"below_the_row_after_text", 7, 20, "\r\n"},
                                           PlainCase{"at_the_start_of_a_row_below", 7, 1, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

struct CentredOnRow : test::KitTest {
  CentredOnRow() { kit.session.colour_flag = true; }
};

TEST_F(CentredOnRow, PlacesItForAnAnsiCaller) {
  at(2, 1);
  output_centred_on_row(kit, "Hello there", {.fore = light_grey, .row = 5});
  EXPECT_EQ(os.sent, "\x1b[5;34f\x1b[0;37;40mHello there\x1b[0m");
  expect_cursor(5, 45);
}

}  // namespace
}  // namespace velmor
