// Whole runs of the door on the fake platform for a caller whose terminal shows UTF-8 and one whose
// terminal shows CP437, typing the same letters: both see the same screens, the sysop's local screen
// is the same CP437 for both, and an accented letter or an erase at the menu spoils no choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pure/cp437.h"
#include "support/caller_terminal.h"
#include "support/door_session.h"

namespace velmor {
namespace {

using test::DoorSession;
using test::Screen;

// A list whose title and lines hold accented letters (CP437, as DOS editors wrote them), as number 6
// of seven, and a title screen of block letters.
void lay_out(DoorSession& door) {
  door.configure();
  door.numbered_lists(7);
  door.dir.write("velmorg", "\xDB\xDB\xDC TOP TEN \xDC\xDB\xDB\r\n\xC9\xCD\xCD\xBB\r\n");
  door.dir.write("LISTS/TT6.LST",
                 "Top Ten Caf\x82s\r\nAs rated by the r\x82gulars\r\n10. Cr\x88me br\x81l\x82\x65\r\n"
                 " 9. Na\x8Bve \x84pfel\r\n");
}

// The caller's keys as a terminal of each kind sends them: the letters é and Ç in UTF-8 or CP437.
struct Typing {
  bool utf8;
  std::string e_acute() const { return utf8 ? "\xC3\xA9" : "\x82"; }
  std::string c_cedilla() const { return utf8 ? "\xC3\x87" : "\x80"; }
};

// The title key, a chat that the sysop opens at the menu and the caller types accented letters in,
// the key after it, then at the menu an accented letter before "5", DEL, "6" and Enter: list 6.
void visit(DoorSession& door, const Typing& t) {
  door.os.caller_sends(100, "\x1b[1;1R");
  if (t.utf8) door.os.caller_sends(150, "\x1b[1;2R");  // the probe's letter moved the cursor one column
  door.os.caller_sends(6000, " ");
  door.os.sysop_presses(7000, Key::f10);
  door.os.caller_sends(8000, t.c_cedilla() + "a va, " + t.e_acute() + "t" + t.e_acute() + "?\r");
  door.os.sysop_presses(9000, Key::esc);
  door.os.caller_sends(10000, "\r");  // the continue prompt after the chat
  door.os.caller_sends(11000, t.e_acute() +
                                  "5\x7f"
                                  "6\r");
  door.os.caller_sends(12000, "\r");
  door.os.caller_sends(13000, "Q\r");
}

struct Visit {
  std::vector<Screen> caller;  // the caller's pages, as the caller's terminal shows them
  std::vector<Screen> local;   // the local screen at each of the sysop's keys
  std::string sent;
};

Visit run(const Typing& t) {
  DoorSession door;
  lay_out(door);
  visit(door, t);
  EXPECT_EQ(door.run("velmor.cfg"), 0);
  EXPECT_EQ(door.kit.stream.charset, t.utf8 ? Charset::utf8 : Charset::cp437);
  const std::string shown = t.utf8 ? test::cp437_of_utf8(door.os.sent) : door.os.sent;
  return {test::caller_screens(shown), door.os.local_screens, door.os.sent};
}

TEST(Utf8Caller, SeesWhatACp437CallerSeesTypingTheSameLetters) {
  const Visit cp437 = run({.utf8 = false});
  const Visit utf8 = run({.utf8 = true});

  EXPECT_EQ(utf8.caller, cp437.caller);
  EXPECT_EQ(utf8.local, cp437.local);
  // The UTF-8 caller got every glyph in UTF-8 and no byte of CP437's upper half.
  EXPECT_NE(utf8.sent.find("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x84 TOP TEN"), std::string::npos);
  EXPECT_NE(utf8.sent.find("Top Ten Caf\xC3\xA9s"), std::string::npos);
  EXPECT_EQ(utf8_of_cp437(test::cp437_of_utf8(utf8.sent)), utf8.sent) << "not all of it UTF-8 of CP437 glyphs";
  EXPECT_NE(cp437.sent.find("Top Ten Caf\x82s"), std::string::npos);

  const std::vector<std::string> pages = test::pages_of(cp437.caller);
  EXPECT_NE(std::find(pages.begin(), pages.end(), "Sysop CHAT active at 10:49"), pages.end())
      << ::testing::PrintToString(pages);
  EXPECT_NE(std::find(pages.begin(), pages.end(), "Top Ten Caf\x82s"), pages.end()) << "5, DEL, 6 is list 6";
  const auto chat = std::find_if(cp437.caller.begin(), cp437.caller.end(),
                                 [](const Screen& s) { return test::page_of(s) == "Sysop CHAT active at 10:49"; });
  ASSERT_NE(chat, cp437.caller.end());
  EXPECT_EQ((*chat)[2], "a va, t?") << "the letters of the upper half are not typed, for either caller";
}

}  // namespace
}  // namespace velmor
