/*
 * Checks that big_letters draws text on the local screen from the PC font, one cell for each lit
 * bit of an 8x8 glyph. The fixture first fills the screen with a background cell, so a cell that
 * still equals it counts as not drawn. One test takes the expected cells from the font table
 * itself, another from a picture written out by hand, and the rest cover the fill character, empty
 * text and the screen's edges.
 */
#include "kit/screen/big_letters.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/screen/pc_font_8x8.h"
#include "platform/fake_platform.h"

namespace velmor {
namespace {

constexpr uint8_t background_char = '.';
constexpr uint8_t background_attr = 0x07;

class BigLetters : public ::testing::Test {
 protected:
  BigLetters() {
    for (int r = 1; r <= ScreenModel::rows; ++r)
      for (int c = 1; c <= ScreenModel::cols; ++c) screen_put(fake.screen(), r, c, background_char, background_attr);
  }
  bool untouched(int r, int c) { return cell_at(fake.screen(), r, c) == Cell{background_char, background_attr}; }

  // Declared before the kit, which is built on it: members are initialised in this order.
  FakePlatform fake;
  Kit kit{fake};
};

// The glyph rows of "E" as the PC's ROM font draws it.
TEST(PcFont, HasThePcGlyphShapes) {
  EXPECT_EQ(pc_font_8x8['E'], (Glyph8x8{0xFE, 0x62, 0x68, 0x78, 0x68, 0x62, 0xFE, 0x00}));
  EXPECT_EQ(pc_font_8x8[219], (Glyph8x8{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(pc_font_8x8[0], Glyph8x8{});
  EXPECT_EQ(pc_font_8x8[' '], Glyph8x8{});
  for (int code = '!'; code <= '~'; ++code) EXPECT_NE(pc_font_8x8[code], Glyph8x8{}) << code;
}

TEST_F(BigLetters, ErrorBannerCoversItsGlyphsAndNothingElse) {
  const std::string text = "ERROR!";
  big_letters(kit, text, {.fill = "#", .row = 8, .col = 20, .attr = 207});
  int set_cells = 0;
  for (int r = 1; r <= ScreenModel::rows; ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c) {
      // Six letters of 8 columns from column 20 end at column 67; 8 glyph rows from row 8 end at
      // row 15.
      const bool inside = r >= 8 && r <= 15 && c >= 20 && c <= 67;
      if (!inside) {
        ASSERT_TRUE(untouched(r, c)) << "row " << r << " col " << c;
        continue;
      }
      const int i = (c - 20) / 8;
      // The high bit is the leftmost column: column 30 is 10 past the start, so letter 1 (the
      // first "R") and mask 0x80 >> 2 = 0x20.
      const bool lit = (pc_font_8x8[static_cast<uint8_t>(text[i])][r - 8] & (0x80 >> ((c - 20) % 8))) != 0;
      if (lit) {
        ++set_cells;
        EXPECT_EQ(cell_at(fake.screen(), r, c), (Cell{'#', 207})) << "row " << r << " col " << c;
      } else {
        EXPECT_TRUE(untouched(r, c)) << "row " << r << " col " << c;
      }
    }
  // With a blank font and nothing drawn, every check above would pass.
  EXPECT_GT(set_cells, 0);
}

// The "E" written out, so a font that lost its shapes cannot pass by agreeing with itself.
TEST_F(BigLetters, FirstLetterIsTheRomE) {
  big_letters(kit, "ERROR!", {.fill = "#", .row = 8, .col = 20, .attr = 207});
  const char* e_rows[8] = {"#######.", ".##...#.", ".##.#...", ".####...",
                           ".##.#...", ".##...#.", "#######.", "........"};
  for (int r = 0; r < 8; ++r) {
    std::string shown;
    for (int c = 0; c < 8; ++c) shown.push_back(untouched(8 + r, 20 + c) ? '.' : '#');
    EXPECT_EQ(shown, e_rows[r]) << "glyph row " << r;
  }
}

TEST_F(BigLetters, EmptyFillDrawsFullBlocks) {
  big_letters(kit, "I", {.fill = "", .row = 1, .col = 1, .attr = 0x1F});
  EXPECT_EQ(cell_at(fake.screen(), 1, 3), (Cell{219, 0x1F}));  // "I" starts 0x3C: columns 3 to 6
  EXPECT_TRUE(untouched(1, 1));
}

TEST_F(BigLetters, OnlyTheFirstFillCharacterIsUsed) {
  big_letters(kit, "I", {.fill = "*+", .row = 1, .col = 1, .attr = 0x1F});
  EXPECT_EQ(cell_at(fake.screen(), 1, 3).ch, '*');
}

TEST_F(BigLetters, EmptyTextDrawsNothing) {
  const uint64_t changes = fake.screen().changes;
  big_letters(kit, "", {.fill = "#", .row = 8, .col = 20, .attr = 207});
  EXPECT_EQ(fake.screen().changes, changes);
}

TEST_F(BigLetters, LettersOffTheScreenAreDropped) {
  // The first "W" takes columns 73 to 80 and the other 199 have no column left; from row 20 only
  // six of the 8 glyph rows fit.
  big_letters(kit, std::string(200, 'W'), {.fill = "#", .row = 20, .col = 73, .attr = 207});
  EXPECT_EQ(cell_at(fake.screen(), 20, 73).ch, '#');  // "W" starts 0xC6
  EXPECT_TRUE(untouched(19, 73));
  EXPECT_TRUE(untouched(20, 72));
}

TEST_F(BigLetters, NothingReachesTheCaller) {
  big_letters(kit, "ERROR!", {.fill = "#", .row = 8, .col = 20, .attr = 207});
  EXPECT_TRUE(fake.sent.empty());
}

}  // namespace
}  // namespace velmor
