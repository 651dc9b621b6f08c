/*
 * Feeds bytes to the UTF-8 decoder singly and checks which characters come out. The Utf8Reading
 * held by the caller carries an unfinished sequence from one call to the next. A malformed
 * sequence yields nothing, yet valid bytes after it must still decode.
 */
#include "pure/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

// Every character a run of bytes completes, one reading carried from byte to byte.
std::u32string characters_of(const std::string& bytes) {
  Utf8Reading reading;
  std::u32string out;
  for (const char b : bytes)
    if (const std::optional<char32_t> c = utf8_take(reading, static_cast<uint8_t>(b))) out.push_back(*c);
  return out;
}

TEST(Utf8, CharactersOfEveryLengthAndWhatBreaksThem) {
  // A hex escape takes in every hex digit after it, so a following letter such as a or b needs a
  // literal of its own.
  const struct {
    const char* name;
    std::string bytes;
    std::u32string characters;
  } cases[] = {
      {"ascii", "ab\r\x7f", U"ab\r\x7f"},
      {"two_bytes", "\xC3\xA9", U"é"},
      {"three_bytes", "\xE2\x96\x88", U"█"},
      {"four_bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"between_letters",
       "a\xC3\xA4"
       "b",
       U"aäb"},
      {"continuation_alone",
       "\xA9"
       "a",
       U"a"},
      {"cut_off_by_ascii",
       "\xE2\x96"
       "a",
       U"a"},
      {"cut_off_by_a_lead", "\xE2\xC3\xA9", U"é"},
      {"overlong_slash",
       "\xC0\xAF"
       "a",
       U"a"},
      {"overlong_three", "\xE0\x80\xAF", U""},
      {"surrogate", "\xED\xA0\x80", U""},
      {"beyond_unicode", "\xF4\x90\x80\x80", U""},
      {"no_lead_byte",
       "\xF8\x88\x80\x80\x80"
       "a",
       U"a"},
  };
  // In cut_off_by_a_lead, E2 announces three bytes, C3 abandons that and opens a two-byte
  // sequence, and A9 completes it as U+00E9.
  for (const auto& c : cases) EXPECT_EQ(characters_of(c.bytes), c.characters) << c.name;
}

// A character whose bytes come apart is complete at its last byte, and nothing before.
TEST(Utf8, ACharacterInPiecesIsCompleteAtItsLastByte) {
  Utf8Reading reading;
  EXPECT_EQ(utf8_take(reading, 0xE2), std::nullopt);
  EXPECT_EQ(utf8_take(reading, 0x96), std::nullopt);
  EXPECT_EQ(utf8_take(reading, 0x88), U'█');
  EXPECT_EQ(utf8_take(reading, 'x'), U'x');
}

}  // namespace
}  // namespace velmor
