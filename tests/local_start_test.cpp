// A start with LOCAL on the command line: the made-up session, the door's own lines taken from a
// configuration file that exists, the error routine when there is none, and the quiet ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "door/door.h"
#include "kit/session/startup.h"
#include "pure/exit_and_failure.h"
#include "support/door_session.h"

namespace velmor {
namespace {

using test::DoorSession;
using test::Screen;

bool shows(const Screen& s, const std::string& text) {
  return std::any_of(s.begin(), s.end(), [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

// The local screen as it was each time the sysop's key was taken, described page by page.
std::vector<std::string> local_pages(const DoorSession& door) { return test::pages_of(door.os.local_screens); }

TEST(LocalStart, MakesUpTheSysopsSession) {
  DoorSession door;
  kit_startup(door.kit, "local");
  const SessionRecord& r = door.kit.session;
  EXPECT_EQ(r.user_name, "SysOp");
  EXPECT_EQ(r.first_name, "SysOp");
  EXPECT_EQ(r.minutes_left_at_start, 999);
  EXPECT_EQ(r.times_on, 1);
  EXPECT_EQ(door.kit.config.board_name, "Local");
  EXPECT_EQ(r.com_port, 1);
  EXPECT_EQ(r.node_number, 1);
  EXPECT_TRUE(r.local_session);
  EXPECT_TRUE(r.local_display);
  EXPECT_TRUE(r.ansi_flag);
  EXPECT_TRUE(r.colour_flag);
  EXPECT_EQ(r.login_time_text, "10:49");
  EXPECT_EQ(r.login_minute, 10 * 60 + 49);
  EXPECT_EQ(r.last_date_on, "122195");
  EXPECT_EQ(r.connect_speed, "LOCAL");
  EXPECT_EQ(r.locked_speed, "LOCAL");
  EXPECT_EQ(r.drop_file_kind, DropKind::none);
  EXPECT_FALSE(door.kit.config.file.open);
  EXPECT_EQ(door.os.line_opens, 0);
}

// The configuration file named first is opened only for the door's lines: the kit's are passed over
// and no drop file is read, even one named there that does not exist.
struct ConfigurationCase {
  std::string first_line;
  std::vector<std::string> kit_lines_after;  // lines 2 on, before the door's two
  size_t door_lines_at;
};

class LocalStartConfiguration : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(LocalStartConfiguration, TakesTheDoorsLinesAfterTheKits) {
  DoorSession door;
  std::string cfg = GetParam().first_line + "\r\n";
  for (const std::string& l : GetParam().kit_lines_after) cfg += l + "\r\n";
  door.dir.write("velmor.cfg", cfg + "Unused\r\nC:\\LISTS\r\n");
  kit_startup(door.kit, "velmor.cfg LOCAL");
  const ConfigFile& f = door.kit.config.file;
  EXPECT_TRUE(f.open);
  ASSERT_EQ(f.next, GetParam().door_lines_at);
  EXPECT_EQ(f.lines[f.next + 1], "C:\\LISTS");
  EXPECT_EQ(door.kit.session.drop_file_path, "");
  EXPECT_EQ(door.kit.session.drop_file_kind, DropKind::none);
  EXPECT_EQ(door.kit.config.board_name, "Local");
  EXPECT_EQ(door.os.line_opens, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LocalStartConfiguration,
    ::testing::Values(ConfigurationCase{"C:\\NOWHERE\\DOOR.SYS", {"Board", "Sysop", "Name"}, 4},
                      ConfigurationCase{"C:\\PCB\\PCBOARD.SYS", {"Board", "Sysop", "Name"}, 4},
                      ConfigurationCase{"  c:\\gt\\gtuser.bbs  ", {"Board", "Sysop", "Name", "2", "3"}, 6},
                      ConfigurationCase{"%PCBDIR%\\GTUSER.BBS", {"Board", "Sysop", "Name", "2", "3"}, 6}));

TEST(LocalStart, AWholeVisitFromTheLocalKeyboard) {
  DoorSession door;
  door.dir.write("velmor.cfg",
                 "C:\\BBS\\DOOR.SYS\r\nThe Late Night Board\r\nMarnie\r\nQuillfeather\r\nUnused\r\nC:\\LISTS\r\n");
  door.dir.write("velmorg", "ANSI TITLE SCREEN\r\n");
  door.numbered_lists(3);
  door.sysop_types({" ", "2\r", "\r", "Q\r"});
  EXPECT_EQ(door.run("VELMOR.CFG LOCAL"), 0);

  // Pictures taken as each key went in: the title, the menu (four keys), the list, the menu again.
  EXPECT_EQ(local_pages(door),
            (std::vector<std::string>{"ANSI TITLE SCREEN", "menu 1-3@3 prompt@7", "menu 1-3@3 prompt@7",
                                      "Top Ten List 2", "menu 2-3@3 prompt@6", "menu 2-3@3 prompt@6"}));
  EXPECT_EQ(door.os.sent, "");  // no caller on the line
  EXPECT_EQ(door.os.line_opens, 0);

  // The exit screen, then only "Returning you to DOS": no farewell, nothing written back.
  const Screen end = test::picture(door.os.screen());
  EXPECT_EQ(end[8], test::centred("This Version Dedicated to the BBS Public"));
  EXPECT_TRUE(shows(end, "Returning you to DOS"));
  EXPECT_FALSE(shows(end, "Thank you for using"));
  EXPECT_FALSE(shows(end, "reloads"));
  EXPECT_FALSE(door.dir.exists("BBS/DOOR.SYS"));
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR"));
}

TEST(LocalStart, AConfigurationPathThatHoldsLocalIsReadForTheDoorsLines) {
  DoorSession door;
  door.dir.write("LOCALBBS/DOOR.CFG", "C:\\BBS\\DOOR.SYS\r\nBoard\r\nSysop\r\nName\r\nUnused\r\nC:\\LISTS\r\n");
  door.dir.write("velmorg", "ANSI TITLE SCREEN\r\n");
  door.numbered_lists(1);
  door.sysop_types({" ", "1\r", "\r", "Q\r"});
  EXPECT_EQ(door.run("C:\\LOCALBBS\\DOOR.CFG local"), 0);
  EXPECT_EQ(local_pages(door)[3], "Top Ten List 1");
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR"));
}

// Without a configuration file to read the door's lines from, the door's read fails with error 52
// ("Bad File Number") and the error routine ends the run before the title screen.
class LocalStartWithoutConfiguration : public ::testing::TestWithParam<std::string> {};

TEST_P(LocalStartWithoutConfiguration, EndsThroughTheErrorRoutine) {
  DoorSession door;
  door.dir.write("velmorg", "ANSI TITLE SCREEN\r\n");
  door.numbered_lists(1);
  door.sysop_types({" ", "1\r", "\r", "Q\r"});
  EXPECT_EQ(door.run(GetParam()), 0);

  const std::string log = door.dir.read("TAMBLN.ERR");
  EXPECT_EQ(log.rfind("Tamblin: ERROR #  52  in Line 109  ON 12-21-1995 AT ", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  const Screen end = test::picture(door.os.screen());
  EXPECT_TRUE(shows(end, "Bad File Number")) << end[19];
  EXPECT_FALSE(shows(end, "TITLE SCREEN"));
  EXPECT_FALSE(shows(end, "Returning you to DOS"));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, LocalStartWithoutConfiguration,
                         ::testing::Values("LOCAL", "missing.cfg LOCAL", "  LOCAL velmor.cfg", "LISTS LOCAL"));

TEST(LocalStart, AConfigurationFileShorterThanTheKitsLinesIsAnError) {
  DoorSession door;
  door.dir.write("velmor.cfg", "C:\\BBS\\DOOR.SYS\r\nBoard\r\n");
  door.sysop_types({" ", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg LOCAL"), exit_failed);  // start-up could not begin the session
  EXPECT_EQ(door.dir.read("TAMBLN.ERR").rfind("Tamblin: ERROR #  62  in Line 10  ON ", 0), 0u);
}

TEST(LocalStart, ADoorLineMissingAfterTheKitsIsAnEmptyDataPath) {
  DoorSession door;
  door.dir.write("velmor.cfg", "C:\\BBS\\DOOR.SYS\r\nBoard\r\nSysop\r\nName\r\nUnused\r\n");
  door.sysop_types({" ", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg LOCAL"), 0);
  EXPECT_EQ(door.dir.read("TAMBLN.ERR").rfind("Tamblin: ERROR #  5  in Line 110  ON ", 0), 0u);
}

// Without a local screen nobody could see or answer a LOCAL session: the door refuses at once, says
// why in the sysop's logs and ends with exit status 1, having shown and written nothing.
TEST(LocalStart, WithoutALocalScreenRefusesToServe) {
  DoorSession door;
  door.configure();
  door.os.screen_problem_text = "TERM is not set";
  door.sysop_types({" ", "Q\r"});
  EXPECT_EQ(door.run("velmor.cfg LOCAL"), exit_failed);
  EXPECT_EQ(door.os.sysop_log,
            std::vector<std::string>{
                "a LOCAL session needs the local screen, which is off (TERM is not set): start it from an 80 x 25 "
                "terminal with TERM set, or with /FD where the BBS hands it the caller: not serving"});
  EXPECT_EQ(door.os.clock_ms, 0);  // no wait for a key that nobody could press
  EXPECT_FALSE(door.dir.exists("TAMBLN.ERR"));
  EXPECT_EQ(test::filled_rows(test::picture(door.os.screen())), std::vector<int>{});
}

}  // namespace
}  // namespace velmor
