/*
 * Converts between video attribute bytes and colour pairs in both directions, and tries the small
 * services for the local machine: backspace, DOS version, key flush and tick delay. An attribute
 * holds the foreground in its low four bits, the background in the next three and blink in the top
 * one, while a pair carries blink as 16 added to the foreground. The services run on a fake
 * platform whose screen, keys and clock the tests set and read, so no real time passes in a delay.
 */
#include "kit/screen/pc_services.h"

#include <gtest/gtest.h>

#include "kit/screen/attributes.h"
#include "platform/fake_platform.h"
#include "platform/tick_delay.h"

namespace velmor {
namespace {

struct AttributeCase {
  int16_t attr;
  int16_t fore;  // 16 and above blink
  int16_t back;
};

class AttributeTable : public ::testing::TestWithParam<AttributeCase> {};

// One row checks both directions: 207 is 128 + 4 * 16 + 15, so its pair is 31 (15, plus 16 for
// blink) on 4.
TEST_P(AttributeTable, PairAndAttributeConvertBothWays) {
  const AttributeCase& c = GetParam();
  const ColourPair pair = pair_from_attribute(c.attr);
  EXPECT_EQ(pair.fore, c.fore);
  EXPECT_EQ(pair.back, c.back);
  EXPECT_EQ(attribute_from_pair(c.fore, c.back), c.attr);
}

INSTANTIATE_TEST_SUITE_P(Video, AttributeTable,
                         ::testing::Values(AttributeCase{207, 31, 4},  // blinking bright white on red
                                           AttributeCase{0x07, 7, 0}, AttributeCase{0x1E, 14, 1},
                                           AttributeCase{0x84, 20, 0}, AttributeCase{0xFF, 31, 7},
                                           AttributeCase{0x00, 0, 0}));

TEST(Video, AttributeFromPairTakesTheForegroundModSixteen) {
  EXPECT_EQ(attribute_from_pair(15, 0), 0x0F);
  EXPECT_EQ(attribute_from_pair(16, 0), 0x80);
  EXPECT_EQ(attribute_from_pair(63, 7), 0xFF);  // bit 4 set: blink, and 63 mod 16 = 15
  EXPECT_EQ(attribute_from_pair(47, 7), 0x7F);  // bit 4 clear: no blink
}

// The loops try 16 * 8 * 2 = 256 combinations, so the named and the numeric form cannot drift
// apart.
TEST(Video, NamedAttributesAreTheKitsColourPairs) {
  EXPECT_EQ(attribute(white, red, {.blink = true}), 207);
  EXPECT_EQ(attribute(light_red, black, {.blink = true}), 0x8C);
  EXPECT_EQ(attribute(black, light_grey), 0x70);
  for (int fore = black; fore <= white; ++fore)
    for (int back = black; back <= light_grey; ++back)
      for (const bool blink : {false, true})
        EXPECT_EQ(attribute(static_cast<PcColour>(fore), static_cast<PcColour>(back), {.blink = blink}),
                  attribute_from_pair(static_cast<int16_t>(fore + (blink ? 16 : 0)), static_cast<int16_t>(back)))
            << fore << " " << back << " " << blink;
}

class LocalBackspace : public ::testing::Test {
 protected:
  // The two rows differ in letter and attribute, so a cell shows which row was erased and whose
  // attribute it kept.
  LocalBackspace() {
    for (int c = 1; c <= ScreenModel::cols; ++c) {
      screen_put(fake.screen(), 1, c, 'a', 0x1E);
      screen_put(fake.screen(), 2, c, 'b', 0x2F);
    }
  }
  // Has to stay declared before kit, which is initialised from it.
  FakePlatform fake;
  Kit kit{fake};
};

TEST_F(LocalBackspace, ErasesTheCellBeforeTheCursor) {
  screen_move_cursor(fake.screen(), 2, 10);
  const CellPlace erased = local_backspace(kit);
  EXPECT_EQ(erased.row, 2);
  EXPECT_EQ(erased.col, 9);
  EXPECT_EQ(cell_at(fake.screen(), 2, 9), (Cell{' ', 0x2F}));  // the teletype keeps the attribute
  EXPECT_EQ(cell_at(fake.screen(), 2, 10).ch, 'b');
  EXPECT_EQ(fake.screen().col, 10);  // the space moved the cursor on again
}

// The blank written at (1, 80) wraps the cursor to (2, 1), where it started.
TEST_F(LocalBackspace, ColumnOneGoesToTheEndOfTheRowAbove) {
  screen_move_cursor(fake.screen(), 2, 1);
  const CellPlace erased = local_backspace(kit);
  EXPECT_EQ(erased.row, 1);
  EXPECT_EQ(erased.col, 80);
  EXPECT_EQ(cell_at(fake.screen(), 1, 80), (Cell{' ', 0x1E}));
  EXPECT_EQ(cell_at(fake.screen(), 2, 1).ch, 'b');
  EXPECT_EQ(fake.screen().row, 2);
  EXPECT_EQ(fake.screen().col, 1);
}

// There is no cell before the cursor, so (1, 1) itself is blanked and its neighbour is left alone.
TEST_F(LocalBackspace, TopLeftStays) {
  screen_move_cursor(fake.screen(), 1, 1);
  const CellPlace erased = local_backspace(kit);
  EXPECT_EQ(erased.row, 1);
  EXPECT_EQ(erased.col, 1);
  EXPECT_EQ(cell_at(fake.screen(), 1, 1), (Cell{' ', 0x1E}));
  EXPECT_EQ(cell_at(fake.screen(), 1, 2).ch, 'a');
}

// The major number is held between 1 and 255: 0 and -4 give 1, and 300 gives 255.
TEST(Video, DosVersionZeroIsReportedAsOne) {
  struct Case {
    int reported;
    int16_t major;
  };
  for (const Case c : {Case{0, 1}, Case{2, 2}, Case{3, 3}, Case{7, 7}, Case{300, 255}, Case{-4, 1}}) {
    FakePlatform fake;
    fake.dos_major = c.reported;
    Kit kit{fake};
    const DosVersion version = dos_version(kit);
    EXPECT_EQ(version.major, c.major) << c.reported;
    EXPECT_EQ(version.minor, 0);
  }
}

TEST(Video, KeyboardFlushEmptiesTheLocalKeys) {
  FakePlatform fake;
  fake.sysop_presses(0, Key::character('a'));
  fake.sysop_presses(0, Key::f1);
  Kit kit{fake};
  keyboard_flush(kit);
  EXPECT_EQ(fake.local_read_key(), std::nullopt);
}

// Two seconds count as 2 * 18 = 36 ticks, which at 18.2 a second are 1978 ms in whole numbers,
// slightly less than 2000.
TEST(Video, TickDelayCountsEighteenTicksASecond) {
  FakePlatform fake;
  Kit kit{fake};
  tick_delay(kit.os, 0);
  EXPECT_EQ(fake.clock_ms, 0);
  tick_delay(kit.os, 2);
  EXPECT_EQ(fake.clock_ms, 36 * 10000 / 182);  // 36 ticks of the 18.2 Hz timer
}

}  // namespace
}  // namespace velmor
