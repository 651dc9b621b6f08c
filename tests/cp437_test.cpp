#include "pure/cp437.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

struct GlyphCase {
  uint8_t code;
  char32_t glyph;
};

TEST(Cp437, GlyphsOfTheScreen) {
  const GlyphCase cases[] = {
      {0, U' '},   {1, U'☺'},   {2, U'☻'},   {13, U'♪'},  {24, U'↑'},  {25, U'↓'},  {26, U'→'},
      {27, U'←'},  {31, U'▼'},  {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'},
      {130, U'é'}, {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {179, U'│'}, {196, U'─'}, {201, U'╔'},
      {205, U'═'}, {219, U'█'}, {220, U'▄'}, {223, U'▀'}, {224, U'α'}, {225, U'ß'}, {254, U'■'},
      {255, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.code), c.glyph) << int(c.code);
}

// Every code from 1 on has a glyph of its own, so the table reads back without loss.
TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(cp437_code_of(cp437_glyph(static_cast<uint8_t>(code))), static_cast<uint8_t>(code)) << code;
}

TEST(Cp437, GlyphsOutsideThePageHaveNoCode) {
  EXPECT_EQ(cp437_code_of(U'€'), std::nullopt);
  EXPECT_EQ(cp437_code_of(U'\u00C0'), std::nullopt);  // À is not on the PC
  EXPECT_EQ(cp437_code_of(0), std::nullopt);
}

}  // namespace
}  // namespace velmor
