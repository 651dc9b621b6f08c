// The caller's stream both ways: what a UTF-8 caller is sent and how what such a caller types becomes
// keys, while the local screen keeps the PC's own codes.
#include "kit/screen/caller_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/screen/output.h"
#include "kit/session/caller_input.h"
#include "support/kit_test.h"

namespace velmor {
namespace {

struct CallerStream : test::RemoteCallerTest {
  // Every character read_from_caller gives until the line is empty, each pass as caller input makes it.
  std::vector<int> keys_read() {
    std::vector<int> keys;
    while (os.line().data_waiting())
      if (const int c = read_from_caller(kit)) keys.push_back(c);
    return keys;
  }
};

TEST_F(CallerStream, Cp437CallerGetsTheBytesAsTheyAre) {
  output(kit, "Caf\x82 \xDB", {.row = 2, .col = 1});
  EXPECT_EQ(os.sent, "\x1b[2;1fCaf\x82 \xDB\x1b[0m");
}

// Everything the kit composes is translated on the way out; the local screen holds the CP437 codes.
TEST_F(CallerStream, Utf8CallerGetsEveryGlyphInUtf8) {
  kit.stream.charset = Charset::utf8;
  output(kit, "Caf\x82 \xDB", {.row = 2, .col = 1});
  new_line(kit);
  send_to_caller(kit, "\xC9\xCD\xBB");
  EXPECT_EQ(os.sent, "\x1b[2;1fCaf\xC3\xA9 \xE2\x96\x88\x1b[0m\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
  EXPECT_EQ(row_text(2).substr(0, 6), "Caf\x82 \xDB") << "the local screen is CP437";
}

TEST_F(CallerStream, Cp437CallerTypesBytes) {
  os.caller_sends(0, "a\x82\xC3\xA9");
  EXPECT_EQ(keys_read(), (std::vector<int>{'a', 0x82, 0xC3, 0xA9}));
}

// One character typed is one key: its CP437 code, or none where the PC has no code for it.
TEST_F(CallerStream, Utf8CallerTypesOneKeyPerCharacter) {
  kit.stream.charset = Charset::utf8;
  os.caller_sends(0,
                  "a\xC3\xA9\xE2\x82\xAC\xE2\x96\x88\x7f\xA9"
                  "b");
  EXPECT_EQ(keys_read(), (std::vector<int>{'a', 0x82, 0xDB, 0x7F, 'b'}));  // é, € (none), █, DEL, a stray byte
}

// A character whose bytes arrive apart is no key until its last byte is in.
TEST_F(CallerStream, Utf8CharacterInPiecesIsOneKeyWhenWhole) {
  kit.stream.charset = Charset::utf8;
  os.caller_sends(0, "\xC3");
  os.caller_sends(500, "\xA4");
  EXPECT_EQ(read_from_caller(kit), 0);
  os.advance(500);
  EXPECT_EQ(read_from_caller(kit), 0x84);
}

// Caller input sees the decoded key alone: an accented letter spoils nothing around it, as a CP437
// caller's byte of the upper half does, and an erase after it takes back the letter before it.
TEST_F(CallerStream, CallerInputTakesTheDecodedKeys) {
  kit.stream.charset = Charset::utf8;
  os.caller_sends(100,
                  "ab\xC3\xA9\x7f"
                  "c\r");
  EXPECT_EQ(caller_input(kit, {}).text, "ac");
}

TEST(CallerStreamLocal, LocalSessionSendsNothing) {
  FakePlatform os;
  Kit kit{os};
  kit.session.local_session = true;
  kit.stream.charset = Charset::utf8;
  send_to_caller(kit, "\xDB");
  EXPECT_EQ(os.sent, "");
}

}  // namespace
}  // namespace velmor
