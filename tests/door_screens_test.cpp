// The door's own screens as callers of every kind see them: the title and exit screens' centred lines
// on terminals of 24 and 25 rows and for a plain-text caller, whose terminal cannot be positioned.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/door_session.h"

namespace velmor {
namespace {

using test::DoorSession;
using test::Screen;

// A centred text as a picture's row holds it, without trailing blanks.
std::string centred(const std::string& text) {
  std::string row = test::centred(text);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

struct CallerCase {
  const char* name;
  bool ansi;
  int rows;  // of the caller's terminal
};
void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.name; }

class DoorScreens : public ::testing::TestWithParam<CallerCase> {
 protected:
  DoorSession door;

  // The caller presses a key at the title screen and answers Q at the menu; an ANSI caller's
  // terminal answers the query first.
  void visit() {
    door.configure();
    door.numbered_lists(2);
    if (GetParam().ansi) door.os.caller_sends(100, "\x1b[1;1R");
    door.os.caller_sends(6000, " ");
    door.os.caller_sends(7000, "Q\r");
    ASSERT_EQ(door.run("velmor.cfg"), 0);
  }
  // The caller's screen whose first filled row starts with this text.
  Screen screen_starting(const std::string& first) const {
    for (const Screen& s : test::caller_screens(door.os.sent, GetParam().rows))
      for (const std::string& row : s)
        if (!row.empty()) {
          if (row.find(first) != std::string::npos) return s;
          break;
        }
    return {};
  }
};

// A text that stands centred on a row of a screen.
struct CentredRow {
  size_t row;
  std::string text;
};

void expect_centred(const Screen& screen, const std::vector<CentredRow>& rows) {
  ASSERT_FALSE(screen.empty());
  for (const CentredRow& r : rows) EXPECT_EQ(screen[r.row - 1], centred(r.text)) << "row " << r.row;
}

TEST_P(DoorScreens, TitleAndExitLinesStandCentredOnTheirRows) {
  visit();
  const Screen title = screen_starting("TITLE SCREEN");
  expect_centred(title, {{16, "A door for the Top Ten lists of your board"},
                         {17, "Lists gathered and told by Vellimor and friends"},
                         {18, "Free for every sysop to run"},
                         {19, "Version 3.0 "},
                         {22, "Press any key to continue"}});
  EXPECT_EQ(test::filled_rows(title), (std::vector<int>{1, 16, 17, 18, 19, 22}));

  const Screen exit = screen_starting("Vellimor's Top Ten - Version");
  expect_centred(exit, {{3, "Vellimor's Top Ten - Version 3.0 "},
                        {5, "Thank you for reading along tonight"},
                        {7, "New lists arrive whenever the sysop finds them"},
                        {9, "This Version Dedicated to the BBS Public"}});
  EXPECT_EQ(test::filled_rows(exit).at(4), 11);  // the farewell lines follow below
}

INSTANTIATE_TEST_SUITE_P(Callers, DoorScreens,
                         ::testing::Values(CallerCase{"ansi_24_rows", true, 24}, CallerCase{"ansi_25_rows", true, 25},
                                           CallerCase{"plain_text", false, 25}),
                         [](const auto& p) { return std::string(p.param.name); });

// The sysop switches the local display off, then chats while the caller has half typed a choice:
// afterwards the caller has the menu back with their reply at the prompt, and Enter chooses it.
TEST(DoorScreensAfterAChat, ChatWithTheLocalDisplayOffGivesTheCallerTheirMenuAndReplyBack) {
  const std::string prompt = "Enter Number, Q to Quit or Press ENTER for More - Your Choice is -> ";
  DoorSession door;
  door.configure();
  door.numbered_lists(3);
  door.os.caller_sends(100, "\x1b[1;1R");
  door.os.caller_sends(6000, " ");
  door.os.caller_sends(7000, "2");
  door.os.sysop_presses(7500, Key::f9);
  door.os.sysop_presses(8000, Key::f10);
  door.os.sysop_presses(9000, Key::esc);
  door.os.caller_sends(10000, "\r");  // the continue prompt after the chat
  door.os.caller_sends(11000, "\r");  // ends the reply: list 2
  door.os.caller_sends(12000, "\r");
  door.os.caller_sends(13000, "Q\r");
  ASSERT_EQ(door.run("velmor.cfg"), 0);

  const std::vector<Screen> screens = test::caller_screens(door.os.sent);
  const std::vector<std::string> pages = test::pages_of(screens);
  const auto list = std::find(pages.begin(), pages.end(), "Top Ten List 2");
  ASSERT_NE(list, pages.end()) << ::testing::PrintToString(pages);
  ASSERT_GE(list - pages.begin(), 2);
  EXPECT_EQ(*(list - 2), "Sysop CHAT active at 10:49");
  const Screen& before_the_list = screens[static_cast<size_t>(list - pages.begin() - 1)];
  EXPECT_EQ(test::page_of(before_the_list), "menu 1-3@3 prompt@7");
  EXPECT_EQ(before_the_list[6], test::centred(prompt) + "2");
  EXPECT_FALSE(door.kit.session.local_display);
}

}  // namespace
}  // namespace velmor
