// The list viewer: the line table of its tidying rules, and showings of list files to an ANSI caller.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "door/door.h"
#include "kit/screen/colour_markup.h"
#include "platform/endings.h"
#include "platform/fake_platform.h"
#include "support/door_session.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

struct LineCase {
  std::string read;
  std::string shown;  // "" when the line is dropped
};

class TidyListLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TidyListLine, AsTheViewerShowsIt) { EXPECT_EQ(tidy_list_line(GetParam().read), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Lines, TidyListLine,
    ::testing::Values(LineCase{"10. Reason", "10. Reason"}, LineCase{"9. Reason", " 9. Reason"},
                      LineCase{" 1. Item", " 1. Item"}, LineCase{"  1. Item", "     1. Item"},
                      LineCase{"Top Ten Reasons", "     Top Ten Reasons"},
                      LineCase{"   and more text", "     and more text"}, LineCase{"A.B.C.", " A.B.C."},
                      LineCase{"    ", "     "}, LineCase{" ", "     "}, LineCase{"", ""},
                      LineCase{"Copyright 1995 Vellimor", ""}, LineCase{"   (c) Copyright", ""},
                      LineCase{"9. Copyright notice", ""}, LineCase{"COPYRIGHT 1995", "     COPYRIGHT 1995"},
                      LineCase{"copyright 1995", "     copyright 1995"},
                      // Blanks after a kept item number stay, and so do those at the end of the line.
                      LineCase{"10.  Reason  ", "10.  Reason  "}, LineCase{"1.", " 1."}, LineCase{".", "     ."},
                      LineCase{"x.", " x."}, LineCase{"..", " .."}, LineCase{"...", " ..."}, LineCase{"\tTabbed  ", "     \tTabbed"}));

// show_list on its own, for a remote ANSI colour caller with the kit's text window; the data path
// is drive C, mapped onto a fresh directory.
struct ShowList : ::testing::Test {
  TempDir dir;
  FakePlatform os;
  Kit kit{os};
  Door door;

  ShowList() {
    os.environment["VELMOR_DRIVE_C"] = dir.path.string();
    os.line_is_open = true;
    kit.session.ansi_flag = true;
    kit.session.colour_flag = true;
    kit.session.local_display = true;
    kit.session.minutes_left_at_start = 60;
    kit.session.door_start_minute = static_cast<int16_t>(os.now().hour * 60 + os.now().minute);
    screen_set_window(os.screen(), 1, 23);
    door.data_path = "C:\\";
    door.index.entry_count = 1;
    door.index.names = {std::string(12, '\0'), "LIST.TXT    ", std::string(12, '\0')};
    door.index.titles = {std::string(80, '\0'), "A LIST" + std::string(74, ' '), std::string(80, '\0')};
  }

  // Shows the file as entry 1 and answers the continue prompt; the bytes sent.
  std::string show(const std::string& file) {
    dir.write("LIST.TXT", file);
    os.caller_sends(0, "\r");
    show_list(kit, door, 1);
    return os.sent;
  }
  // What the caller's screen shows of the list, before the continue prompt is drawn.
  static test::Screen list_screen(const std::string& sent) {
    return test::caller_screens(sent.substr(0, sent.find(" Press ("))).back();
  }
};

TEST_F(ShowList, FirstLineYellowAndCentredTheOthersWhiteAtColumnOne) {
  const std::string sent = show("Top Ten Signs\r\nSecond line\r\n10. Ten\r\n 9. Nine\r\n");
  const std::string yellow = colour_sequences(true, 14, 0), white = colour_sequences(true, 15, 0);
  const std::string reset = "\x1b[0m";
  EXPECT_NE(sent.find("\x1b[1;31f" + yellow + "     Top Ten Signs" + reset), std::string::npos);
  EXPECT_NE(sent.find("\x1b[2;1f" + white + "     Second line" + reset), std::string::npos);
  EXPECT_NE(sent.find("\x1b[3;1f" + white + "10. Ten" + reset), std::string::npos);
  EXPECT_NE(sent.find("\x1b[4;1f" + white + " 9. Nine" + reset), std::string::npos);
  EXPECT_LT(sent.find("\x1b[2J"), sent.find("Top Ten Signs"));  // the screen was cleared first
}

TEST_F(ShowList, EmptyAndCopyrightLinesTakeNoRow) {
  const test::Screen s = list_screen(show("Title\r\n\r\n10. Ten\r\n\r\n 9. Nine\r\n\r\n\r\nCopyright 1995 Someone\r\n 8. Eight\r\n"));
  EXPECT_EQ(test::filled_rows(s), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(s[1], "10. Ten");
  EXPECT_EQ(s[2], " 9. Nine");
  EXPECT_EQ(s[3], " 8. Eight");
}

TEST_F(ShowList, ALineOfBlanksStillTakesItsRow) {
  const test::Screen s = list_screen(show("Title\r\n   \r\n10. Ten\r\n"));
  EXPECT_EQ(s[2], "10. Ten");
}

TEST_F(ShowList, NothingKeptShowsNothingBeforeThePrompt) {
  for (const std::string file : {"", "\r\n\r\n", "Copyright 1995\r\n\r\n(c) Copyright\r\n"}) {
    os.sent.clear();
    const std::string sent = show(file);
    EXPECT_EQ(test::filled_rows(list_screen(sent)), std::vector<int>{}) << file;
    EXPECT_NE(sent.find("\x1b[23;"), std::string::npos);  // the continue prompt on the bottom row
  }
}

TEST_F(ShowList, LineEndsOfEveryKindShowTheSame) {
  const std::string with_cr_lf = show("Title\r\n10. Ten\r\n 9. Nine\r\n");
  const std::vector<std::string> others = {"Title\n10. Ten\n 9. Nine\n", "Title\r10. Ten\r 9. Nine\r",
                                           "Title\n10. Ten\r\n 9. Nine"};
  for (const std::string& file : others) {
    os.sent.clear();
    EXPECT_EQ(show(file), with_cr_lf);
  }
}

TEST_F(ShowList, ThirtyFiveKeptLinesAreAllShownAndScroll) {
  std::string file = "The Long List\r\n";
  for (int n = 1; n <= 34; ++n) file += "Item " + std::to_string(n) + "\r\n";
  const std::string sent = show(file);
  for (int n = 1; n <= 34; ++n) {
    const std::string item = "     Item " + std::to_string(n) + "\x1b[0m";
    const size_t at = sent.find(item);
    ASSERT_NE(at, std::string::npos) << n;
    EXPECT_EQ(sent.find(item, at + 1), std::string::npos) << n;
  }
  // The local screen scrolled: the last items stand above the prompt's row, in order.
  const test::Screen local = test::picture(os.screen());
  const auto last = std::find(local.begin(), local.end(), "     Item 34");
  ASSERT_NE(last, local.end());
  EXPECT_EQ(*(last - 1), "     Item 33");
  EXPECT_EQ(*(last - 20), "     Item 14");
}

TEST_F(ShowList, ALineWiderThanTheScreenIsSentWhole) {
  const std::string wide = "10. " + std::string(94, 'w');
  EXPECT_NE(show("Title\r\n" + wide + "\r\n").find(wide), std::string::npos);
}

// A list file that is missing, or a FIFO in its place (left by a script, or made by mistake), which
// must not hang the door waiting for a writer: the failure comes at once, with nothing shown.
TEST_F(ShowList, AListThatCannotBeOpenedFailsAtOnceWithNothingShown) {
  for (const bool fifo : {false, true}) {
    if (fifo) {
      ASSERT_EQ(::mkfifo((dir.path / "LIST.TXT").c_str(), 0666), 0);
    }
    os.caller_sends(0, "\r");
    try {
      show_list(kit, door, 1);
      ADD_FAILURE() << "no failure";
    } catch (const RunTimeFailure& f) {
      EXPECT_EQ(f.number, fifo ? error_number::path_file_access : error_number::file_not_found);
      EXPECT_EQ(f.location, 130);
    }
    EXPECT_EQ(test::filled_rows(test::caller_screens(os.sent).back()), std::vector<int>{});
    EXPECT_EQ(os.clock_ms, 0);
  }
}

// A damaged file_name never opens another file, not even one that exists where it points.
class ShowListBadName : public ShowList, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShowListBadName, IsABadFileName) {
  dir.write("LISTS/IN.TXT", "Inner\r\n");
  dir.write("A", "A file\r\n");
  door.index.names[1] = GetParam();
  os.caller_sends(0, "\r");
  try {
    show_list(kit, door, 1);
    FAIL() << "no failure";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, error_number::bad_file_name);
    EXPECT_EQ(f.location, 130);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ShowListBadName,
                         ::testing::Values(std::string("LISTS/IN.TXT"), std::string("LISTS\\IN.TXT"),
                                           std::string("A\0\0\0\0\0\0\0\0\0\0\0", 12), std::string(12, '\0'),
                                           std::string(12, ' ')));

}  // namespace
}  // namespace velmor
