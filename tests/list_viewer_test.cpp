// The list viewer: the line table of its tidying rules, and showings of list files to an ANSI caller.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "door/door.h"
#include "kit/screen/colour_markup.h"
#include "platform/fake_platform.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "support/caller_terminal.h"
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
                      LineCase{"x.", " x."}, LineCase{"..", " .."}, LineCase{"...", " ..."},
                      LineCase{"\tTabbed  ", "     \tTabbed"}));

struct RowsCase {
  const char* name;
  std::string line;
  std::vector<std::string> rows;
};

class ListLineRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ListLineRows, KeepEveryCharacterWithinTheScreen) { EXPECT_EQ(list_line_rows(GetParam().line), GetParam().rows); }

const std::string houseplant =
    " 4. \"You put me next to the printer, and now I leaf through every page it prints, all night long.\"";
const std::string forty_words = [] {
  std::string s = "    ";
  for (int n = 0; n < 40; ++n) s += " word";
  return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Lines, ListLineRows,
    ::testing::Values(
        RowsCase{"short", "10. Reason", {"10. Reason"}}, RowsCase{"empty_looking", "     ", {"     "}},
        RowsCase{
            "exactly_80", std::string(5, ' ') + std::string(75, 'x'), {std::string(5, ' ') + std::string(75, 'x')}},
        // The bundled TT0105.95's item 4: the rest under the item's text.
        RowsCase{"item", houseplant, {houseplant.substr(0, 73), "    prints, all night long.\""}},
        RowsCase{"indented_text_on_three_rows",
                 forty_words,
                 {forty_words.substr(0, 79), "     " + forty_words.substr(80, 74), "     " + forty_words.substr(155)}},
        // No blank after the item's text begins: cut at the screen's edge.
        RowsCase{"one_long_word",
                 "10. " + std::string(94, 'w'),
                 {"10. " + std::string(76, 'w'), "    " + std::string(18, 'w')}},
        RowsCase{"blanks_at_the_cut",
                 std::string(5, ' ') + std::string(70, 'a') + std::string(10, ' ') + "b",
                 {std::string(5, ' ') + std::string(70, 'a'), "     b"}}),
    [](const auto& p) { return std::string(p.param.name); });

// show_list on its own, for a remote ANSI colour caller with the kit's text window; the data path
// is drive C, mapped onto a fresh directory.
struct ShowList : ::testing::Test {
  TempDir dir;
  test::KeyWatchingPlatform os;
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
    std::string record(list_index_layout::record_size, ' ');
    put_field(record, list_index_layout::file_name, "LIST.TXT");
    put_field(record, list_index_layout::title, "A LIST");
    door.index = list_index_of(record);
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
  const test::Screen s =
      list_screen(show("Title\r\n\r\n10. Ten\r\n\r\n 9. Nine\r\n\r\n\r\nCopyright 1995 Someone\r\n 8. Eight\r\n"));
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

// A line wider than the screen would wrap on the caller's terminal and have its tail written over by
// the next line: it takes the rows it needs, on both screens, for callers of every kind.
struct CallerCase {
  const char* name;
  bool ansi;
  int rows;  // of the caller's terminal
};
void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.name; }

class ShowListTo : public ShowList, public ::testing::WithParamInterface<CallerCase> {
 protected:
  void SetUp() override { kit.session.ansi_flag = GetParam().ansi; }
  // The caller's screen while the continue prompt waited.
  test::Screen caller_at_the_prompt() const {
    const test::CallerKeyMoment& m = os.caller_key_moments.front();
    return test::picture(test::caller_terminal(os.sent.substr(0, m.sent_bytes), GetParam().rows));
  }
};

TEST_P(ShowListTo, EveryCharacterOfTheBundledWideLineStaysVisible) {
  const std::string file = read_file(VELMOR_EXAMPLES "/lists/TT0105.95");
  show(file);
  std::vector<std::string> expected;
  for (const std::string& line : split_lines(file))
    for (const std::string& row : list_line_rows(tidy_list_line(line))) expected.push_back(row);
  ASSERT_EQ(expected.size(), 13u);  // twelve lines, item 4 on two rows
  const test::Screen caller = caller_at_the_prompt();
  const test::Screen local = test::picture(os.caller_key_moments.front().local);
  for (size_t i = 1; i < expected.size(); ++i) {
    EXPECT_EQ(local[i], expected[i]) << "row " << i + 1;
    if (GetParam().ansi) {
      EXPECT_EQ(caller[i], expected[i]) << "row " << i + 1;
    }
  }
  EXPECT_EQ(local[9], "    prints, all night long.\"");
  if (!GetParam().ansi) {
    // A plain-text caller's text runs on from line to line: each row arrives as a line of its own.
    const std::vector<std::string> lines = split_lines(os.sent);
    for (size_t i = 1; i < expected.size(); ++i)
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected[i]), lines.end()) << expected[i];
  }
}

// A list longer than the screen scrolls an ANSI caller's screen and the local one alike: at the
// continue prompt the caller's rows 1 to 23 look like the local screen's, cell by cell, and the last
// lines stand above the prompt in order.
class ShowLongListTo : public ShowListTo {};

TEST_P(ShowLongListTo, ScrollsBothScreensAlike) {
  std::string file = "The Long List\r\n" + houseplant + "\r\n";
  for (int n = 1; n <= 28; ++n) file += "Item " + std::to_string(n) + "\r\n";
  show(file);
  const test::CallerKeyMoment& m = os.caller_key_moments.front();
  const ScreenModel caller = test::caller_terminal(os.sent.substr(0, m.sent_bytes), GetParam().rows);
  for (int r = 1; r <= last_text_row; ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c)
      ASSERT_TRUE(test::looks_alike(cell_at(caller, r, c), cell_at(m.local, r, c))) << "row " << r << ", column " << c;
  const test::Screen local = test::picture(m.local);
  EXPECT_EQ(local[19], "     Item 27");
  EXPECT_EQ(local[20], "     Item 28");
  EXPECT_EQ(local[21], "");  // the row the prompt's own new line made
  EXPECT_NE(local[22].find("Press (ENTER) to Continue"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Callers, ShowListTo,
                         ::testing::Values(CallerCase{"ansi_24_rows", true, 24}, CallerCase{"ansi_25_rows", true, 25},
                                           CallerCase{"plain_text", false, 25}),
                         [](const auto& p) { return std::string(p.param.name); });
INSTANTIATE_TEST_SUITE_P(AnsiCallers, ShowLongListTo,
                         ::testing::Values(CallerCase{"ansi_24_rows", true, 24}, CallerCase{"ansi_25_rows", true, 25}),
                         [](const auto& p) { return std::string(p.param.name); });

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

// The lists folder named in the configuration is found on the host once, in whatever case it was
// made; one that is not there when the door starts is still found once it has been made.
TEST_F(ShowList, TheListsFolderIsFoundInAnyCaseAndOnceMadeLater) {
  for (const bool made_later : {false, true}) {
    const std::string folder = made_later ? "later" : "lists";
    if (!made_later) dir.write(folder + "/list.txt", "Found\r\n");
    kit.config.file = ConfigFile{.open = true, .lines = {"unused", made_later ? "C:\\LATER" : "C:\\LISTS\\"}};
    read_door_configuration(kit, door);
    EXPECT_EQ(door.lists_folder, made_later ? "" : (dir.path / "lists/").string());
    if (made_later) dir.write(folder + "/list.txt", "Found\r\n");
    os.sent.clear();
    os.caller_sends(0, "\r");
    show_list(kit, door, 1);
    EXPECT_NE(list_screen(os.sent)[0].find("Found"), std::string::npos) << folder;
  }
}

// A damaged file_name never opens another file, not even one that exists where it points.
class ShowListBadName : public ShowList, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShowListBadName, IsABadFileName) {
  dir.write("LISTS/IN.TXT", "Inner\r\n");
  dir.write("A", "A file\r\n");
  std::string record(list_index_layout::record_size, ' ');
  put_field(record, list_index_layout::file_name, GetParam());
  door.index = list_index_of(record);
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
