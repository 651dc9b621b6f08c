#include "kit/session/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/tick_delay.h"
#include "pure/exit_and_failure.h"
#include "support/kit_session.h"

namespace velmor {
namespace {

using test::KitOnDriveC;

// The failure that f raised, or none.
std::optional<RunTimeFailure> failure_of(const std::function<void()>& f) {
  // Catches RunTimeFailure alone. Any other exception passes through and fails the test, so it
  // cannot be mistaken for "no failure".
  try {
    f();
  } catch (const RunTimeFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

TEST(Startup, OldDosIsRefusedAndEndsWithoutFarewell) {
  KitOnDriveC k;
  k.write_door_sys_setup();
  k.os.dos_major = 2;
  EXPECT_FALSE(k.start());
  EXPECT_TRUE(k.os.showed("This program requires the use of DOS 3.x and above!!"));
  // Session end "N" with no drop file read yet: no farewell, the write error instead.
  EXPECT_EQ(k.os.sent, "");
  EXPECT_TRUE(k.os.showed("Error writing System File!!"));
  EXPECT_EQ(k.os.beeps, 3);  // two for the DOS message, one for the write error
  EXPECT_EQ(k.os.clock_ms, delay_ms(3) + delay_ms(4));
  EXPECT_EQ(k.os.line_opens, 0);
  EXPECT_EQ(k.kit.session.drop_file_kind, DropKind::none);
}

// raw is what the user typed; the last three fields are what the configuration must hold after
// start-up.
struct CommandCase {
  const char* name;
  std::string raw;
  std::string irq_variable;  // "" = IRQ unset
  std::string command_line;
  int16_t irq_override;
  bool fossil;
};

class CommandLineTable : public ::testing::TestWithParam<CommandCase> {};

// Every case has LOCAL in it, so nothing but the command line is read.
TEST_P(CommandLineTable, Reading) {
  const CommandCase& c = GetParam();
  KitOnDriveC k;
  // An empty text means that IRQ is not put into the environment, which is not the same as setting
  // it to nothing.
  if (!c.irq_variable.empty()) k.os.environment["IRQ"] = c.irq_variable;
  ASSERT_TRUE(k.start(c.raw));
  EXPECT_EQ(k.kit.config.command_line, c.command_line);
  EXPECT_EQ(k.kit.config.irq_override, c.irq_override);
  EXPECT_EQ(k.kit.config.fossil, c.fossil);
}

// The IRQ is read from the two characters after the first slash or star, so "/123" gives 12 and
// "/FD" gives 0. %IRQ% takes the variable instead, but needs a slash or star somewhere in the
// line. A star at the end without %IRQ% leads to the first two characters of the line, here 12.
// Text behind a CR or NUL is not seen, so the "/fd" there sets nothing. The explicit length 27
// keeps the NUL inside the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    ::testing::Values(
        CommandCase{"upper_cased_leading_blanks_removed", "  c:\\door.cfg local", "", "C:\\DOOR.CFG LOCAL", 0, false},
        CommandCase{"irq_after_slash", "c:\\door.cfg /3 local", "", "C:\\DOOR.CFG /3 LOCAL", 3, false},
        CommandCase{"two_digits_at_most", "c:\\door.cfg /123 local", "", "C:\\DOOR.CFG /123 LOCAL", 12, false},
        CommandCase{"first_slash_counts", "c:\\door.cfg /3 /fd local", "", "C:\\DOOR.CFG /3 /FD LOCAL", 3, true},
        CommandCase{"fd_alone_gives_no_irq", "c:\\door.cfg /fd local", "", "C:\\DOOR.CFG /FD LOCAL", 0, true},
        CommandCase{"irq_variable_with_slash", "c:\\door.cfg %irq% /fd local", "7", "C:\\DOOR.CFG %IRQ% /FD LOCAL", 7,
                    true},
        CommandCase{"irq_variable_with_star", "c:\\door.cfg *%IRQ% local", "5", "C:\\DOOR.CFG *%IRQ% LOCAL", 5, false},
        CommandCase{"irq_variable_needs_a_marker", "c:\\door.cfg %IRQ% local", "5", "C:\\DOOR.CFG %IRQ% LOCAL", 0,
                    false},
        CommandCase{"star_alone_reads_the_first_two", "12 local *", "", "12 LOCAL *", 12, false},
        CommandCase{"ends_at_cr", "c:\\door.cfg local /4\r/9 /fd", "", "C:\\DOOR.CFG LOCAL /4", 4, false},
        CommandCase{"ends_at_nul", std::string("c:\\door.cfg local /5\0/9 /fd", 27), "", "C:\\DOOR.CFG LOCAL /5", 5,
                    false}),
    [](const ::testing::TestParamInfo<CommandCase>& i) { return std::string(i.param.name); });

// LOCAL is a word of its own on the command line, in any case; inside a path it is no switch.
TEST(Startup, LocalAsAWordMakesUpALocalSession) {
  KitOnDriveC k;
  ASSERT_TRUE(k.start("C:\\LOCALBBS\\DOOR.CFG local"));
  const SessionRecord& r = k.kit.session;
  EXPECT_EQ(r.user_name, "SysOp");
  EXPECT_EQ(r.first_name, "SysOp");
  EXPECT_EQ(r.minutes_left_at_start, 999);
  EXPECT_EQ(r.minutes_left, 999);
  EXPECT_EQ(r.times_on, 1);
  EXPECT_EQ(k.kit.config.board_name, "Local");
  EXPECT_EQ(r.com_port, 1);
  EXPECT_EQ(r.node_number, 1);
  EXPECT_TRUE(r.local_session);
  EXPECT_TRUE(r.local_display);
  EXPECT_EQ(r.login_time_text, "10:49");
  EXPECT_EQ(r.login_minute, 649);
  EXPECT_EQ(r.last_date_on, "122195");
  EXPECT_EQ(r.connect_speed, "LOCAL");
  EXPECT_EQ(r.locked_speed, "LOCAL");
  EXPECT_TRUE(r.ansi_flag);
  EXPECT_TRUE(r.colour_flag);
  EXPECT_EQ(r.drop_file_kind, DropKind::none);
  EXPECT_FALSE(k.kit.config.file.open);
  EXPECT_EQ(k.os.line_opens, 0);
  EXPECT_FALSE(k.kit.watch.carrier_notice_on);
  EXPECT_NE(screen_row_text(k.os.screen(), 24).find("SysOp"), std::string::npos);
}

// A local start takes the door's own lines from a configuration file that exists, and nothing else.
TEST(Startup, LocalStartKeepsAnExistingConfigurationOpenForTheDoor) {
  KitOnDriveC k;
  k.write_door_sys_setup();
  ASSERT_TRUE(k.start("C:\\DOOR.CFG LOCAL"));
  EXPECT_TRUE(k.kit.config.file.open);
  EXPECT_EQ(k.kit.config.file.next, 4u);
  EXPECT_EQ(k.kit.config.board_name, "Local");
  EXPECT_EQ(k.kit.session.user_name, "SysOp");
  EXPECT_EQ(k.kit.session.drop_file_kind, DropKind::none);
}

class MissingConfigurationName : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingConfigurationName, ShowsTheBannerAndEnds) {
  KitOnDriveC k;
  EXPECT_FALSE(k.start(GetParam()));
  ScreenModel& s = k.os.screen();
  const std::string line = "No Configuration file has been specified!";
  EXPECT_EQ(test::row_at(s, 20, 20, line), line);
  EXPECT_TRUE(test::banner_drawn(s));
  EXPECT_EQ(k.os.beeps, 1);
  EXPECT_EQ(k.os.clock_ms, delay_ms(3));
  // With no configuration there is no session to close, so the program ends without session end
  // and its write error.
  EXPECT_FALSE(k.os.showed("Error writing System File!!"));  // no session end
  EXPECT_EQ(k.os.line_opens, 0);
}

// All four come down to an empty command line: leading blanks are removed, and the text ends at a
// CR or NUL. The length 2 is needed to get the "x" behind the NUL into the string.
INSTANTIATE_TEST_SUITE_P(Cases, MissingConfigurationName, ::testing::Values("", "   ", "\r", std::string("\0x", 2)));

TEST(Startup, ConfigurationFileThatCannotBeReadFailsAtLocationTen) {
  KitOnDriveC k;
  auto missing = failure_of([&] { k.start("C:\\NONE.CFG"); });
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->number, 53);
  EXPECT_EQ(missing->location, 10);

  // Three lines where the kit reads four, so the reading runs past the end: error 62, unlike the
  // 53 for a file that is not there.
  k.drive.write("SHORT.CFG", "C:\\DOOR.SYS\r\nBoard\r\nMarnie\r\n");
  auto short_file = failure_of([&] { k.start("C:\\SHORT.CFG"); });
  ASSERT_TRUE(short_file);
  EXPECT_EQ(short_file->number, 62);
  EXPECT_EQ(short_file->location, 10);
  // An ordinary blocking open of a FIFO for reading waits until a writer opens it, so a start that
  // did that would hang the test. Error 75 is expected at once.
  ASSERT_EQ(::mkfifo((k.drive.path / "FIFO.CFG").c_str(), 0666), 0);  // no writer will ever come
  auto fifo = failure_of([&] { k.start("C:\\FIFO.CFG"); });
  ASSERT_TRUE(fifo);
  EXPECT_EQ(fifo->number, 75);
  EXPECT_EQ(fifo->location, 10);
}

// first_line is the drop file line of the configuration, variables the environment, and
// drop_file_path the path after the markers are replaced.
struct PathCase {
  const char* name;
  std::string first_line;
  std::map<std::string, std::string> variables;
  std::string drop_file_path;
};

class DropFilePathTable : public ::testing::TestWithParam<PathCase> {};

// The path names no known drop file, so start-up stops at the configuration error after building it.
TEST_P(DropFilePathTable, Building) {
  const PathCase& c = GetParam();
  KitOnDriveC k;
  for (const auto& [name, value] : c.variables) k.os.environment[name] = value;
  // The board name is written with blanks at both ends to show that it gets trimmed.
  k.drive.write("DOOR.CFG", test::config_text(c.first_line, "  The Late Night Board  "));
  EXPECT_FALSE(k.start());
  // The path is stored before the format is judged, so it can be read even though the start was
  // refused.
  EXPECT_EQ(k.kit.session.drop_file_path, c.drop_file_path);
  EXPECT_EQ(k.kit.config.board_name, "The Late Night Board");
  EXPECT_EQ(k.kit.config.sysop_name, "Marnie Quillfeather");
}

// The DOS markers are replaced one after the other, once each, with PCBDRIVE before PCBDIR. A
// %PCBDIR% that comes in with the drive is therefore still replaced, while a %PCBDRIVE% that comes
// in with the directory stays. An unset DOS marker becomes empty, but an unset variable of another
// name stays as written. " OFF" holds a blank and so is no variable name, even though OFF is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropFilePathTable,
    ::testing::Values(
        PathCase{"trimmed_and_spelled_as_configured", "  c:\\pcb\\exitinfo.bbs  ", {}, "c:\\pcb\\exitinfo.bbs"},
        PathCase{"drive_and_directory_keep_their_case",
                 "%PCBDRIVE%%PCBDIR%\\EXITINFO.BBS",
                 {{"PCBDRIVE", "c:"}, {"PCBDIR", "\\Pcb"}},
                 "c:\\Pcb\\EXITINFO.BBS"},
        PathCase{"markers_in_small_letters",
                 "%pcbdrive%\\node%pcbnode%\\%wcnodeid%.bbs",
                 {{"PCBDRIVE", "D:"}, {"PCBNODE", "3"}, {"WCNODEID", "x"}},
                 "D:\\node3\\x.bbs"},
        PathCase{"first_occurrence_only", "%PCBNODE%\\%PCBNODE%.BBS", {{"PCBNODE", "4"}}, "4\\%PCBNODE%.BBS"},
        PathCase{"unset_variable_is_empty", "%PCBDIR%\\EXITINFO.BBS", {}, "\\EXITINFO.BBS"},
        PathCase{"later_marker_in_an_inserted_value",
                 "%PCBDRIVE%\\X.BBS",
                 {{"PCBDRIVE", "%PCBDIR%"}, {"PCBDIR", "q"}},
                 "q\\X.BBS"},
        PathCase{"earlier_marker_in_an_inserted_value",
                 "%PCBDIR%\\X.BBS",
                 {{"PCBDIR", "%PCBDRIVE%"}, {"PCBDRIVE", "q"}},
                 "%PCBDRIVE%\\X.BBS"},
        // Linux BBS packages name the node by variables of their own.
        PathCase{"any_variable_in_small_letters",
                 "%sbbsnode%/exitinfo.bbs",
                 {{"SBBSNODE", "/sbbs/node3"}},
                 "/sbbs/node3/exitinfo.bbs"},
        PathCase{"several_variables_and_a_dos_marker",
                 "%BBS_HOME%/NODE%SBBSNNUM%/%PCBNODE%.BBS",
                 {{"BBS_HOME", "/srv/Bbs"}, {"SBBSNNUM", "2"}, {"PCBNODE", "7"}},
                 "/srv/Bbs/NODE2/7.BBS"},
        PathCase{"unset_variable_stays_as_written", "/BBS/%NODE_DIR%/X.BBS", {}, "/BBS/%NODE_DIR%/X.BBS"},
        PathCase{"not_a_variable_name", "/BBS/50% OFF%/X.BBS", {{"OFF", "no"}}, "/BBS/50% OFF%/X.BBS"}),
    [](const ::testing::TestParamInfo<PathCase>& i) { return std::string(i.param.name); });

TEST(Startup, UnknownDropFileGivesTheConfigurationErrorScreen) {
  KitOnDriveC k;
  k.drive.write("DOOR.CFG", test::config_text("C:\\PCB\\EXITINFO.BBS"));
  EXPECT_FALSE(k.start());
  ScreenModel& s = k.os.screen();
  // The screen text starts with an empty row, which is why the three message lines are looked for
  // in rows 2 to 4.
  EXPECT_EQ(screen_row_text(s, 1).find_first_not_of(' '), std::string::npos);  // the empty line
  const std::string lines[] = {"Configuration error!  You must specify the path to one of the following:",
                               "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,",
                               "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS, or TRIBBS.SYS."};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(test::row_at(s, i + 2, 1, lines[i]), lines[i]);
  EXPECT_EQ(k.os.beeps, 1);
  EXPECT_EQ(k.os.clock_ms, delay_ms(3));
  EXPECT_FALSE(k.os.showed("Error writing System File!!"));  // the program ends without session end
  EXPECT_EQ(k.os.line_opens, 0);
}

struct ReaderCase {
  const char* name;
  std::string first_line;
  DropKind kind;
};

class ReaderChoiceTable : public ::testing::TestWithParam<ReaderCase> {};

// No drop file exists, so each reader stops at once; the kind tells which one ran.
TEST_P(ReaderChoiceTable, ByTheEndOfThePath) {
  const ReaderCase& c = GetParam();
  KitOnDriveC k;
  k.os.environment["PCBDRIVE"] = "C:";
  k.os.environment["PCBDIR"] = "\\PCB";
  k.drive.write("DOOR.CFG", test::config_text(c.first_line));
  try {
    k.start();
  } catch (const RunTimeFailure&) {
  }
  EXPECT_EQ(k.kit.session.drop_file_kind, c.kind);
  EXPECT_EQ(k.os.showed("Configuration error!"), c.kind == DropKind::none);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderChoiceTable,
    ::testing::Values(ReaderCase{"pcboard_sys", "C:\\PCB\\PCBOARD.SYS", DropKind::pcboard_sys},
                      ReaderCase{"pcboard_sys_from_markers", "%PCBDRIVE%%PCBDIR%\\PCBOARD.SYS", DropKind::pcboard_sys},
                      ReaderCase{"users_sys", "C:\\PCB\\USERS.SYS", DropKind::users_sys},
                      ReaderCase{"door_sys", "C:\\WC\\door.sys", DropKind::door_sys},
                      ReaderCase{"callinfo_bbs", "C:\\WWIV\\callinfo.bbs", DropKind::callinfo_bbs},
                      ReaderCase{"dorinfo1_def", "C:\\BBS\\DORINFO1.DEF", DropKind::dorinfo_def},
                      ReaderCase{"dorinfo_def_without_node", "C:\\BBS\\DORINFO.DEF", DropKind::dorinfo_def},
                      ReaderCase{"sfdoors_dat", "C:\\SBBS\\NODE1\\SFDOORS.DAT", DropKind::sfdoors_dat},
                      ReaderCase{"userinfo_dat_reads_its_door_sys_first", "C:\\WC\\USERINFO.DAT", DropKind::door_sys},
                      ReaderCase{"gtuser_bbs", "C:\\GT\\GTUSER.BBS", DropKind::gtuser_bbs},
                      ReaderCase{"tribbs_sys_small_letters", "c:\\tribbs\\tribbs.sys", DropKind::tribbs_sys},
                      ReaderCase{"no_format", "C:\\PCB\\DOOR.CFG", DropKind::none},
                      ReaderCase{"name_alone_too_short", "SYS", DropKind::none}),
    [](const ::testing::TestParamInfo<ReaderCase>& i) { return std::string(i.param.name); });

// A GTUSER.BBS named through a variable: its port and node lines are counted as the kit's once the
// markers are replaced (here the variable gives the whole path, name and all), so the door's own
// lines are 7 and 8, not the port and node.
TEST(Startup, GtuserBbsThroughAMarkerTakesItsPortAndNodeLines) {
  KitOnDriveC k;
  k.os.environment["NODE_DROP_FILE"] = (k.drive.path / "node3" / "GTUSER.BBS").string();
  k.drive.write("DOOR.CFG", "%NODE_DROP_FILE%\r\nBoard\r\nMarnie\r\nQuillfeather\r\n2\r\n3\r\nUnused\r\nC:\\LISTS\r\n");
  k.drive.write("node3/GTUSER.BBS", "5 MARNIE QUILL 1 19200,2400 ANSI 12/20/95 60 90 10:45\r\n");
  ASSERT_TRUE(k.start("C:\\DOOR.CFG /FD"));
  EXPECT_EQ(k.kit.session.drop_file_kind, DropKind::gtuser_bbs);
  EXPECT_EQ(k.kit.session.com_port, 2);
  EXPECT_EQ(k.kit.session.node_number, 3);
  const ConfigFile& f = k.kit.config.file;
  ASSERT_EQ(f.next, 6u);
  EXPECT_EQ(f.lines.at(f.next + 1), "C:\\LISTS");
}

TEST(Startup, PcboardSysPathFromMarkersIsThePlainOne) {
  KitOnDriveC k;
  k.os.environment["PCBDRIVE"] = "C:";
  k.os.environment["PCBDIR"] = "\\PCB";
  k.drive.write("DOOR.CFG", test::config_text("%PCBDRIVE%%PCBDIR%\\PCBOARD.SYS"));
  auto failure = failure_of([&] { k.start(); });
  // Drive and directory are joined with no separator between them, so the backslash has to come
  // from the value of PCBDIR.
  EXPECT_EQ(k.kit.session.drop_file_path, "C:\\PCB\\PCBOARD.SYS");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 53);  // the reader found no file there
}

// A node folder with the BBS's fresh door.sys and, from an earlier DOS-mode run or another door, a
// stale DOOR.SYS beside it: the spelling configured is the file read; a spelling that does not exist
// still finds the file in another case.
TEST(Startup, TheConfiguredSpellingIsReadBeforeATwinInAnotherCase) {
  struct Case {
    const char* first_line;
    bool stale_twin;
  };
  for (const Case c : {Case{"C:\\bbs\\node3\\door.sys", true}, Case{"C:\\BBS\\NODE3\\DOOR.SYS", false},
                       Case{"C:\\Bbs\\Node3\\Door.Sys", false}}) {
    KitOnDriveC k;
    k.drive.write("DOOR.CFG", test::config_text(c.first_line));
    std::string fresh = test::door_sys({{10, "FRESH CALLER"}});
    std::erase(fresh, '\r');  // a Linux BBS ends its lines with LF alone
    k.drive.write("bbs/node3/door.sys", fresh);
    if (c.stale_twin) k.drive.write("bbs/node3/DOOR.SYS", test::door_sys({{10, "STALE CALLER"}}));
    ASSERT_TRUE(k.start()) << c.first_line;
    EXPECT_EQ(k.kit.session.drop_file_kind, DropKind::door_sys) << c.first_line;
    EXPECT_EQ(k.kit.session.user_name, "FRESH CALLER") << c.first_line;
    EXPECT_EQ(k.kit.session.drop_file_path, c.first_line);
  }
}

TEST(Startup, RemoteDoorSysCallerGetsTheLineOpenedAndWatched) {
  KitOnDriveC k;
  k.write_door_sys_setup({{1, "COM2:"}});
  k.kit.session.time_adjustment = 7;
  k.os.advance(30500);  // 10:49:30.5
  ASSERT_TRUE(k.start("c:\\door.cfg /5"));
  const SessionRecord& r = k.kit.session;
  EXPECT_EQ(r.drop_file_kind, DropKind::door_sys);
  EXPECT_EQ(r.time_adjustment, 0);
  EXPECT_EQ(r.door_start_minute, 649);
  EXPECT_EQ(k.kit.watch.last_activity, 10 * 3600 + 49 * 60 + 30);
  EXPECT_EQ(r.first_name, "JOHN");
  EXPECT_FALSE(r.local_session);
  EXPECT_EQ(r.minutes_left, 60);

  EXPECT_TRUE(k.os.line_is_open);
  EXPECT_EQ(k.os.line_opens, 1);
  EXPECT_EQ(k.os.last_open.port, 2);
  EXPECT_EQ(k.os.last_open.irq_override, 5);
  EXPECT_EQ(k.os.last_open.kind, LineKind::serial_port);
  EXPECT_EQ(k.os.last_open.flow_control, 3);
  EXPECT_EQ(k.os.last_open.speed, 0);
  EXPECT_TRUE(k.kit.watch.carrier_notice_on);

  // The configuration file stays open after the kit's four lines, for the door's own.
  ASSERT_TRUE(k.kit.config.file.open);
  EXPECT_EQ(k.kit.config.file.next, 4u);
  EXPECT_EQ(k.kit.config.file.lines.at(5), "C:\\LISTS");

  ScreenModel& s = k.os.screen();
  EXPECT_NE(screen_row_text(s, 24).find("JOHN SMITH"), std::string::npos);
  EXPECT_EQ(k.kit.screen.cursor_row, s.row);
  EXPECT_EQ(k.kit.screen.cursor_col, s.col);
  EXPECT_EQ(k.os.sent, "");  // start-up sends the caller nothing
}

// The screen is offered to a watcher under the node the drop file names (the number the status
// line shows), once start-up is done, for a caller on the line and a local session alike.
TEST(Startup, ScreenIsOfferedUnderTheDropFilesNode) {
  const struct {
    const char* port;
    const char* node;
    int offered;
  } cases[] = {{"COM1:", "7", 7}, {"COM0:", "12", 12}, {"COM1:", "1", 1}};
  for (const auto& c : cases) {
    KitOnDriveC k;
    // Entries 1 and 4 are the port and the node of DOOR.SYS. "COM0:" makes the second case a local
    // session.
    k.write_door_sys_setup({{1, c.port}, {4, c.node}});
    ASSERT_TRUE(k.start());
    EXPECT_EQ(k.os.offered_node, c.offered) << c.port << " node " << c.node;
  }
}

TEST(Startup, FirstNameComesFromTheUserNameOnlyWhenItHasABlank) {
  KitOnDriveC k;
  // The first name is the part before a blank. "JOHN" has none, so the field stays empty and does
  // not take the whole name.
  k.write_door_sys_setup({{10, "JOHN"}});
  ASSERT_TRUE(k.start());
  EXPECT_EQ(k.kit.session.first_name, "");
}

TEST(Startup, DoorSysForTheLocalConsoleOpensNoLine) {
  KitOnDriveC k;
  // "COM0:" is read as the local console, which turns the connect speed into "LOCAL" and so the
  // session into a local one.
  k.write_door_sys_setup({{1, "COM0:"}});
  ASSERT_TRUE(k.start());
  EXPECT_EQ(k.kit.session.connect_speed, "LOCAL");
  EXPECT_TRUE(k.kit.session.local_session);
  EXPECT_EQ(k.os.line_opens, 0);
  EXPECT_FALSE(k.kit.watch.carrier_notice_on);
}

// With /FD the caller is on the standard handles whatever port the drop file names; only the
// command line's LOCAL makes a sysop's session.
TEST(Startup, StandardHandlesServeADropFileThatNamesALocalPort) {
  struct Case {
    std::map<int, std::string> lines;
    std::string command_line;
    bool local_session;
  };
  const Case cases[] = {
      {{{1, "COM0:"}}, "C:\\DOOR.CFG /FD", false},      {{{1, "COM0:STDIO"}}, "C:\\DOOR.CFG /FD", false},
      {{{1, ""}}, "C:\\DOOR.CFG /FD", false},           {{{1, "COM0:"}}, "C:\\DOOR.CFG", true},
      {{{1, "COM1:"}}, "C:\\DOOR.CFG /FD LOCAL", true},
  };
  for (const Case& c : cases) {
    KitOnDriveC k;
    k.write_door_sys_setup(c.lines);
    ASSERT_TRUE(k.start(c.command_line)) << c.command_line;
    EXPECT_EQ(k.kit.session.local_session, c.local_session) << c.lines.begin()->second << " " << c.command_line;
    EXPECT_EQ(k.os.line_opens, c.local_session ? 0 : 1) << c.lines.begin()->second << " " << c.command_line;
    if (!c.local_session) {
      EXPECT_EQ(k.os.last_open.kind, LineKind::standard_handles);
    }
  }
}

// A caller who reads nothing may hold the line for the inactivity limit at most, or for the time
// left when that is shorter.
TEST(Startup, SendLimitIsTheInactivityLimitOrTheTimeLeft) {
  // The limit is the smaller of 300000 ms, which is five minutes, and the time left: 60 minutes
  // are far above it, while 3 * 60000 = 180000 is below.
  for (const auto& [minutes_left, limit_ms] : {std::pair{"60", 300000}, std::pair{"3", 180000}}) {
    KitOnDriveC k;
    k.write_door_sys_setup({{19, minutes_left}});
    ASSERT_TRUE(k.start());
    EXPECT_EQ(k.os.send_limit_ms, limit_ms) << minutes_left;
  }
}

// Local session only for exactly "LOCAL": a speed that merely contains it is a caller on a line.
TEST(Startup, LocalSessionNeedsTheExactSpeedLocal) {
  KitOnDriveC k;
  // Entry 2 is the speed. On the command line LOCAL counts anywhere, but here the whole text has
  // to match.
  k.write_door_sys_setup({{2, "LOCAL 2"}});
  ASSERT_TRUE(k.start());
  EXPECT_FALSE(k.kit.session.local_session);
  EXPECT_EQ(k.os.line_opens, 1);
}

// driver_answer is what opening the line reports, and message tells whether the warning is
// expected for it.
struct FossilCase {
  const char* name;
  int16_t driver_answer;
  bool message;
};

class FossilTable : public ::testing::TestWithParam<FossilCase> {};

TEST_P(FossilTable, StandardHandlesOpen) {
  const FossilCase& c = GetParam();
  KitOnDriveC k;
  k.write_door_sys_setup();
  k.os.open_status = c.driver_answer;
  ASSERT_TRUE(k.start("C:\\DOOR.CFG /3 /FD"));
  EXPECT_EQ(k.os.last_open.kind, LineKind::standard_handles);
  EXPECT_EQ(k.os.last_open.irq_override, 0);  // no IRQ with a FOSSIL driver
  EXPECT_EQ(k.kit.config.fossil_status, c.driver_answer);
  EXPECT_EQ(k.os.showed("Fossil driver not initialized!"), c.message);
  EXPECT_EQ(k.os.clock_ms, c.message ? delay_ms(5) : 0);
  if (c.message) {
    EXPECT_EQ(test::row_at(k.os.screen(), 10, 25, "Fossil driver not initialized!"), "Fossil driver not initialized!");
    EXPECT_NE(k.os.sent.find("Fossil driver not initialized!"), std::string::npos);
  }
  EXPECT_TRUE(k.kit.watch.carrier_notice_on);  // the door goes on regardless
}

INSTANTIATE_TEST_SUITE_P(Cases, FossilTable,
                         ::testing::Values(FossilCase{"driver_answers", fossil_ready, false},
                                           FossilCase{"no_driver", 0, true}, FossilCase{"wrong_answer", 0x1955, true}),
                         [](const ::testing::TestParamInfo<FossilCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velmor
