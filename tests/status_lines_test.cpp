/*
 * Checks what the sysop sees on screen rows 24 and 25: the caller status, and the key legend that
 * takes its place. The fixture fills a Kit on a fake platform with a fixed caller and clock. A
 * test changes a few session fields, calls status_refresh or legend_toggle, then compares the
 * screen model's text and attributes column by column. Both calls share kit.screen.legend_shown,
 * which tells which of the two displays is up. Strings are indexed from 0 and columns from 1, so
 * substr(69, 4) reads columns 70 to 73.
 */
#include "kit/screen/status_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/session/sysop_keys.h"
#include "platform/fake_platform.h"

namespace velmor {
namespace {

constexpr uint8_t black_on_grey = 0x70;

// An 80-column row of blanks with texts put in at 1-based columns.
struct Row {
  std::string text = std::string(80, ' ');
  // Overwrites in place, so a later put wins over an earlier one. The text must end by column 80;
  // a longer one would lengthen the row and no comparison with a screen row could match. Returning
  // the row lets calls be chained.
  Row& put(int col, const std::string& s) {
    text.replace(static_cast<size_t>(col - 1), s.size(), s);
    return *this;
  }
};

// A remote ANSI caller on node 1 at 2400, logged on at 10:30, in the door since 10:49 with 60 minutes.
struct StatusLinesTest : ::testing::Test {
  // Must stay declared before kit, which is constructed from it; members are initialised in
  // declaration order.
  FakePlatform os;  // 10:49:00
  Kit kit{os};

  StatusLinesTest() {
    kit.identity = Identity{"Vellimor's Top Ten", "VELMOR", "3.0 "};
    SessionRecord& s = kit.session;
    s.ansi_flag = true;
    s.local_display = true;
    s.node_number = 1;
    s.connect_speed = "2400";
    s.user_name = "JOHN DOE";
    s.login_time_text = "10:30";
    s.login_minute = 630;
    s.door_start_minute = 649;
    s.minutes_left_at_start = 60;
    s.last_date_on = "12-20-95";
    s.security_level = 10;
    s.times_on = 5;
    s.uploads = 3;
    s.downloads = 12;
    s.sysop_flag = "X";
    s.drop_file_kind = DropKind::door_sys;
    // The text window ends at row 23, which leaves rows 24 and 25 outside it for the status lines.
    // The cursor position set next is the one drawing has to return to.
    screen_set_window(os.screen(), 1, 23);
    kit.screen.cursor_row = 7;
    kit.screen.cursor_col = 12;
  }
  std::string row_text(int row) { return screen_row_text(os.screen(), row); }
  // Where the door's title and version start on row 24.
  size_t program_col() { return row_text(24).find("Vellimor's Top Ten3.0 ") + 1; }
};

TEST_F(StatusLinesTest, CallerStatusLayout) {
  status_refresh(kit);
  // The 19 is minutes used, 10:49 less the 10:30 login. On row 25 the 60 is minutes left and 10:49
  // the current time.
  EXPECT_EQ(row_text(24),
            Row().put(1, "1 (2400) JOHN DOE").put(28, "Vellimor's Top Ten3.0 ").put(71, " 19").put(75, "10:30").text);
  EXPECT_EQ(row_text(25), Row()
                              .put(1, "G")
                              .put(3, "(12-20-95)  ")
                              .put(15, "Sec(0)=10")
                              .put(27, "Times On= 5   Up:Dn=3:12")
                              .put(60, "HOME=Help")
                              .put(71, " 60")
                              .put(75, "10:49")
                              .text);
  const ScreenModel& s = os.screen();
  EXPECT_EQ(cell_at(s, 24, 1).attr, 0x4E);  // the node number in yellow on red, with its blank
  EXPECT_EQ(cell_at(s, 24, 2).attr, 0x4E);
  for (int col : {3, 40, 74, 80}) EXPECT_EQ(cell_at(s, 24, col).attr, black_on_grey) << col;
  for (int col : {1, 2, 50, 80}) EXPECT_EQ(cell_at(s, 25, col).attr, black_on_grey) << col;
  EXPECT_EQ(os.sent, "");
}

TEST_F(StatusLinesTest, DrawingLeavesTheTextWindowColourAndCursorAsTheTextNeedsThem) {
  ScreenModel& s = os.screen();
  // Hidden cursor and odd colour are set so that the checks can tell setting from restoring:
  // afterwards the cursor is visible and the colour is 0x0F, not the earlier 0x1E. Row and column
  // come from kit.screen, where the fixture put 7 and 12.
  s.cursor_visible = false;
  s.attr = 0x1E;
  status_refresh(kit);
  EXPECT_EQ(s.window_top, 1);
  EXPECT_EQ(s.window_bottom, 23);
  EXPECT_EQ(s.attr, 0x0F);
  EXPECT_EQ(s.row, 7);
  EXPECT_EQ(s.col, 12);
  EXPECT_TRUE(s.cursor_visible);
}

TEST_F(StatusLinesTest, RefreshRecomputesTheMinutes) {
  // A negative adjustment adds time: 60 - 10 elapsed + 5 = 55 left.
  kit.session.time_adjustment = -5;
  os.advance(10 * 60 * 1000);  // 10:59
  status_refresh(kit);
  EXPECT_EQ(kit.session.minutes_used, 29);
  EXPECT_EQ(kit.session.minutes_left, 55);
}

TEST_F(StatusLinesTest, LocalDisplayOffRecomputesButDrawsNothing) {
  kit.session.local_display = false;
  os.advance(10 * 60 * 1000);
  status_refresh(kit);
  EXPECT_EQ(kit.session.minutes_used, 29);
  EXPECT_EQ(kit.session.minutes_left, 50);
  EXPECT_EQ(row_text(24), std::string(80, ' '));
  EXPECT_EQ(row_text(25), std::string(80, ' '));
  EXPECT_EQ(cell_at(os.screen(), 25, 1).attr, 0x07);
  // The legend flag still flips with the display off, although neither row is touched.
  legend_toggle(kit, sysop_keys());
  EXPECT_TRUE(kit.screen.legend_shown);
  EXPECT_EQ(row_text(25), std::string(80, ' '));
}

struct MinutesCase {
  int16_t minutes;
  std::string columns_70_to_73;
};

// StatusLinesTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MinutesPlaces : public StatusLinesTest, public ::testing::WithParamInterface<MinutesCase> {};

TEST_P(MinutesPlaces, EndAtColumn73) {
  const auto& c = GetParam();
  kit.session.minutes_left_at_start = c.minutes;
  // Works back from the clock at minute 649 to the login that gives the wanted minutes used. For
  // 1000 this is (649 - 1000 + 1440) % 1440 = 1089, a login on the evening before. Minutes left
  // equal the same figure because the door has only just started, so both rows show it.
  kit.session.login_minute = static_cast<int16_t>((649 - c.minutes + 1440) % 1440);
  status_refresh(kit);
  EXPECT_EQ(kit.session.minutes_used, c.minutes);
  EXPECT_EQ(row_text(25).substr(69, 4), c.columns_70_to_73);
  EXPECT_EQ(row_text(24).substr(69, 4), c.columns_70_to_73);
}

INSTANTIATE_TEST_SUITE_P(Minutes, MinutesPlaces,
                         ::testing::Values(MinutesCase{1000, "1000"}, MinutesCase{1439, "1439"},
                                           MinutesCase{999, " 999"}, MinutesCase{5, "   5"}, MinutesCase{0, "   0"}));

// Some BBS packages write lifetime minutes where PCBoard keeps the login minute, so the minutes used
// can be any figure; it stays in its columns and leaves the sysop flag and the login time alone.
TEST_F(StatusLinesTest, MinutesUsedFromAnyLoginFieldStayInTheirColumns) {
  struct Case {
    int16_t login_minute;
    std::string columns_70_to_73;
  };
  kit.session.drop_file_kind = DropKind::pcboard_sys;
  // A login of -20000 makes 20649 minutes, shown as 9999. For 5000 the sum is 649 - 5000 + 1440 =
  // -2911, shown as -99. A login of 700 is merely past midnight: 649 - 700 + 1440 = 1389. The
  // eleven characters compared run from column 70 to 80, so a figure that spilled over would
  // disturb the X or the 10:30.
  for (const Case& c : {Case{-20000, "9999"}, Case{5000, " -99"}, Case{32767, " -99"}, Case{-32768, " -99"},
                        Case{700, "1389"}, Case{640, "   9"}}) {
    kit.session.login_minute = c.login_minute;
    status_refresh(kit);
    EXPECT_EQ(row_text(24).substr(69, 11), c.columns_70_to_73 + "X10:30 ") << c.login_minute;
  }
}

// One digit gets a blank on both sides, two or more digits get none, and a comma appears from
// 1,000 up. Negative numbers get one blank after them and no comma.
TEST(TimesOnText, FormattedBySize) {
  const std::pair<int16_t, std::string> cases[] = {
      {5, " 5 "},        {0, " 0 "},        {9, " 9 "},        {10, "10"},      {99, "99"},
      {100, "100"},      {999, "999"},      {1000, "1,000"},   {1234, "1,234"}, {9999, "9,999"},
      {10000, "10,000"}, {12345, "12,345"}, {32767, "32,767"}, {-5, "-5 "},     {-1234, "-1234 "},
  };
  for (const auto& [times_on, text] : cases) EXPECT_EQ(times_on_text(times_on), text) << times_on;
}

TEST_F(StatusLinesTest, FiveDigitTimesOnOnTheRow) {
  kit.session.times_on = 12345;
  kit.session.uploads = 100000;
  status_refresh(kit);
  // These 31 characters end at column 57, after the first digit of the 12 downloads.
  EXPECT_EQ(row_text(25).substr(26, 31), "Times On=12,345  Up:Dn=100000:1");
}

struct LetterCase {
  bool local_session;
  bool error_corrected;
  std::string shown;
};

class ErrorCorrection : public StatusLinesTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(ErrorCorrection, LetterEOnlyForACallerOnTheLine) {
  kit.session.local_session = GetParam().local_session;
  kit.session.error_corrected = GetParam().error_corrected;
  status_refresh(kit);
  // The blank added to the expected text proves that the name ends there.
  EXPECT_EQ(row_text(24).substr(2, GetParam().shown.size() + 1), GetParam().shown + " ");
}

INSTANTIATE_TEST_SUITE_P(Connections, ErrorCorrection,
                         ::testing::Values(LetterCase{false, true, "(2400E) JOHN DOE"},
                                           LetterCase{false, false, "(2400) JOHN DOE"},
                                           LetterCase{true, true, "(2400) JOHN DOE"},
                                           LetterCase{true, false, "(2400) JOHN DOE"}));

struct TitleCase {
  std::string user_name;
  std::string title;
  size_t program_col;
};

class TitlePlace : public StatusLinesTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitlePlace, CentredUnlessItWouldOverlapTheName) {
  kit.session.user_name = GetParam().user_name;
  kit.identity.program_title = GetParam().title;
  status_refresh(kit);
  const std::string program = GetParam().title + "3.0 ";
  EXPECT_EQ(row_text(24).substr(GetParam().program_col - 1, program.size()), program);
  EXPECT_EQ(row_text(24).substr(2, 7 + GetParam().user_name.size()), "(2400) " + GetParam().user_name);
}

// The name starts at column 10, after two places for the node and "(2400) ". Title and version
// together are centred: 22 characters start at 28, 44 at 17, 54 at 12. A name ending just before
// that column leaves the title alone. One that reaches it pushes the title to two columns past the
// name's end, so JOE, ending at 12, gives 14.
INSTANTIATE_TEST_SUITE_P(
    Names, TitlePlace,
    ::testing::Values(TitleCase{"JOHN DOE", "Vellimor's Top Ten", 28},
                      TitleCase{std::string(18, 'N'), "Vellimor's Top Ten", 28},  // the name ends at column 27
                      TitleCase{std::string(19, 'N'), "Vellimor's Top Ten", 30},  // it would end on column 28
                      TitleCase{"JOHN DOE", std::string(40, 'T'), 19},            // centred at 17, over the name
                      TitleCase{"JO", std::string(50, 'T'), 12},                  // the name ends at column 11
                      TitleCase{"JOE", std::string(50, 'T'), 14}));

TEST_F(StatusLinesTest, SysopFlagBlinksAtColumn74ForPcboardDropFilesOnly) {
  status_refresh(kit);
  EXPECT_EQ(row_text(24)[73], ' ');
  kit.session.drop_file_kind = DropKind::pcboard_sys;
  status_refresh(kit);
  EXPECT_EQ(row_text(24).substr(70, 9), " 19X10:30");
  // 0xF0 is the row's 0x70 with the blink bit, 0x80, set.
  EXPECT_EQ(cell_at(os.screen(), 24, 74).attr, 0xF0);
}

TEST_F(StatusLinesTest, PlainCallerShowsA) {
  kit.session.ansi_flag = false;
  status_refresh(kit);
  EXPECT_EQ(row_text(25).substr(0, 2), "A ");
}

TEST_F(StatusLinesTest, TwoDigitNodeHasNoBlankAfterIt) {
  kit.session.node_number = 12;
  status_refresh(kit);
  EXPECT_EQ(row_text(24).substr(0, 9), "12(2400) ");
  EXPECT_EQ(cell_at(os.screen(), 24, 3).attr, black_on_grey);
}

// All 80 columns, with blanks inside the brackets at 12, 24 and 47, where the tests put Y or N.
const std::string legend_row_25 = "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat ";

struct LegendCase {
  DropKind drop_file_kind;
  std::string keys;
};

class Legend : public StatusLinesTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(Legend, FillsRow24ToColumn79WithATwoPlaceNode) {
  kit.session.node_number = 12;
  kit.session.drop_file_kind = GetParam().drop_file_kind;
  status_refresh(kit);
  legend_toggle(kit, sysop_keys());
  EXPECT_TRUE(kit.screen.legend_shown);
  // Two places for the node and 77 for the keys fill 79 columns, leaving column 80 blank.
  EXPECT_EQ(GetParam().keys.size(), 77u);
  EXPECT_EQ(row_text(24), "12" + GetParam().keys + " ");
  EXPECT_EQ(cell_at(os.screen(), 24, 1).attr, 0x4E);
  EXPECT_EQ(cell_at(os.screen(), 24, 3).attr, black_on_grey);
  EXPECT_EQ(row_text(25), Row().put(1, legend_row_25).put(12, "N").put(24, "N").put(47, "N").text);
  EXPECT_EQ(os.screen().window_bottom, 23);
  // Toggled again: the caller status comes back.
  legend_toggle(kit, sysop_keys());
  EXPECT_FALSE(kit.screen.legend_shown);
  EXPECT_EQ(row_text(24).substr(0, 9), "12(2400) ");
}

// Each \x escape is one screen cell, ended by the blank after it. The cell 0x1b must reach the row
// as a character, not start an escape sequence.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Legend,
    ::testing::Values(
        LegendCase{DropKind::pcboard_sys,
                   "ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level-"},
        LegendCase{DropKind::door_sys,
                   " \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = Subtract Level "}));

struct MarkCase {
  bool printer, page_bell, caller_alarm;
  std::string marks;  // columns 12, 24 and 47
};

class LegendMarks : public StatusLinesTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(LegendMarks, YForEachFlagThatIsOn) {
  kit.session.printer_flag = GetParam().printer;
  kit.session.page_bell_flag = GetParam().page_bell;
  kit.session.caller_alarm_flag = GetParam().caller_alarm;
  legend_toggle(kit, sysop_keys());
  const std::string row = row_text(25);
  // Starting from an empty string makes the plus signs append characters; without it the three
  // chars would be added as integers.
  EXPECT_EQ(std::string() + row[11] + row[23] + row[46], GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(Flags, LegendMarks,
                         ::testing::Values(MarkCase{true, false, false, "YNN"}, MarkCase{false, true, false, "NYN"},
                                           MarkCase{false, false, true, "NNY"}, MarkCase{true, true, true, "YYY"}));

TEST_F(StatusLinesTest, RefreshReplacesAShownLegend) {
  legend_toggle(kit, sysop_keys());
  ASSERT_TRUE(kit.screen.legend_shown);
  status_refresh(kit);
  // The flag must fall with the redraw, or it would claim a legend that the caller status has
  // already overwritten.
  EXPECT_FALSE(kit.screen.legend_shown);
  EXPECT_EQ(row_text(25).substr(0, 2), "G ");
}

}  // namespace
}  // namespace velmor
