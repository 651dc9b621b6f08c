#include "pure/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmor {
namespace {

struct GlyphCase {
  uint8_t code;
  char32_t glyph;
};

TEST(Cp437, GlyphsOfTheScreen) {
  const GlyphCase cases[] = {
      {0, U' '},   {1, U'☺'},   {2, U'☻'},   {13, U'♪'},  {24, U'↑'},       {25, U'↓'},  {26, U'→'},  {27, U'←'},
      {31, U'▼'},  {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'},      {128, U'Ç'}, {130, U'é'}, {176, U'░'},
      {177, U'▒'}, {178, U'▓'}, {179, U'│'}, {196, U'─'}, {201, U'╔'},      {205, U'═'}, {219, U'█'}, {220, U'▄'},
      {223, U'▀'}, {224, U'α'}, {225, U'ß'}, {254, U'■'}, {255, U'\u00A0'},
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

// What a UTF-8 caller gets: the glyph of every byte above 127; ASCII, the control codes and DEL, which
// a terminal acts on rather than shows, as they are.
TEST(Cp437, Utf8OfTheDoorsBytes) {
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"Top Ten \x1b[1;33mlist\x1b[0m\r\n", "Top Ten \x1b[1;33mlist\x1b[0m\r\n"},
      {std::string("\x01\x07\x08\x7f\0", 5), std::string("\x01\x07\x08\x7f\0", 5)},
      {"Caf\x82!", "Caf\xC3\xA9!"},                                              // é, two bytes
      {"\xDB\xDC\xDF\xB0", "\xE2\x96\x88\xE2\x96\x84\xE2\x96\x80\xE2\x96\x91"},  // █▄▀░, three each
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},                  // ╔═╗
      {"\xFF", "\xC2\xA0"},                                                      // the blank of code 255
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_of_cp437(c.bytes), c.utf8) << c.bytes;
}

// A typed character is ASCII as itself or a code of the upper half; a glyph of a control code, or
// one the PC lacks, stands for no key.
TEST(Cp437, CodeOfATypedCharacter) {
  const struct {
    char32_t ch;
    std::optional<uint8_t> code;
  } cases[] = {
      {U'a', 'a'},          {U'\r', '\r'},        {0x7F, 0x7F},         {U'é', 0x82},
      {U'Ä', 0x8E},         {U'ñ', 0xA4},         {U'█', 0xDB},         {U'\u00A0', 0xFF},
      {U'☺', std::nullopt}, {U'⌂', std::nullopt}, {U'€', std::nullopt}, {U'\u00C0', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_typed_code(c.ch), c.code) << static_cast<uint32_t>(c.ch);
}

}  // namespace
}  // namespace velmor
