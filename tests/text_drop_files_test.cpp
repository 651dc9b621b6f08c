// The six further text drop files (CALLINFO.BBS, DORINFOx.DEF, GTUSER.BBS, SFDOORS.DAT, USERINFO.DAT,
// TRIBBS.SYS) as BBS packages write them and at their edges: read from a node's folder into the
// session record, and written back byte for byte but for the lines the write-back changes.
#include "kit/dropfiles/text_drop_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/dropfiles/dorinfo_def.h"
#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/dropfiles/write_back.h"
#include "kit/kit.h"
#include "kit/session/session_end.h"
#include "kit/session/startup.h"
#include "kit/text/string_functions.h"
#include "platform/fake_platform.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "support/door_session.h"
#include "support/drop_file_fixtures.h"
#include "support/kit_session.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

using test::DropFixture;

bool is_userinfo(const DropFixture& f) { return upper_case(f.file) == "USERINFO.DAT"; }
std::string door_sys_name_beside(const DropFixture& f) { return f.file == "userinfo.dat" ? "door.sys" : "DOOR.SYS"; }

// Node 1's folder on drive C holding the fixture (and, for USERINFO.DAT, its DOOR.SYS), with the
// kit configured for it as start-up leaves it before the reader runs.
struct Node {
  TempDir dir;
  FakePlatform os;
  Kit kit{os};
  explicit Node(const DropFixture& f) {
    os.environment["VELMOR_DRIVE_C"] = dir.path.string();
    dir.write("node1/" + f.file, test::fixture_text(f));
    if (is_userinfo(f)) dir.write("node1/" + door_sys_name_beside(f), test::door_sys_text());
    std::vector<std::string> lines{"C:\\NODE1\\" + f.file, "The Late Night Board", "Marnie", "Quillfeather"};
    lines.insert(lines.end(), f.config_extra.begin(), f.config_extra.end());
    take_kit_lines(kit, lines);
    kit.config.file = configuration_after_kit_lines(kit, lines);
  }
  std::string file(const DropFixture& f) const { return dir.read("node1/" + f.file); }
};

// The reader's failure as "error N at L", or "none".
std::string reading_failure(Kit& kit) {
  try {
    read_drop_file(kit);
  } catch (const RunTimeFailure& f) {
    return "error " + std::to_string(f.number) + " at " + std::to_string(f.location);
  }
  return "none";
}

std::string bit(bool flag) { return flag ? "1" : "0"; }

// The fields every reader fills, in one line.
std::string summary(const SessionRecord& s) {
  return "kind " + std::to_string(static_cast<int>(s.drop_file_kind)) + "|" + s.user_name + "|" + s.first_name +
         "|level " + std::to_string(s.security_level) + "|" + s.connect_speed + "|port " + std::to_string(s.com_port) +
         "|node " + std::to_string(s.node_number) + "|left " + std::to_string(s.minutes_left_at_start) + "|login " +
         s.login_time_text + " " + std::to_string(s.login_minute) + "|last " + s.last_date_on + "|ansi " +
         bit(s.ansi_flag) + " colour " + bit(s.colour_flag) + " mnp " + bit(s.error_corrected) + " display " +
         bit(s.local_display);
}

struct ReadCase {
  const DropFixture* fixture;
  std::string fields;
};

class TextDropFileReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextDropFileReading, FillsTheSessionRecord) {
  const DropFixture& f = *GetParam().fixture;
  Node node(f);
  read_drop_file(node.kit);
  EXPECT_EQ(summary(node.kit.session), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TextDropFileReading,
    ::testing::Values(
        ReadCase{&test::wwiv_callinfo_bbs,
                 "kind 4|MARNIE QUILL||level 50|19200|port 1|node 1|left 60|login 10:49 649|last 12-20-95|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::edge_callinfo_bbs,
                 "kind 4|LARS EKLUND||level 10|57600|port 2|node 1|left 60|login 23:50 1430|last 01-23-90|"
                 "ansi 0 colour 0 mnp 0 display 1"},
        ReadCase{&test::enigma_dorinfo_def,
                 "kind 6|JOHN SMITH|JOHN|level 30|57600|port 1|node 1|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::enigma_node10_dorinfo_def,
                 "kind 6|JOHN SMITH|JOHN|level 30|57600|port 1|node 10|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::enigma_node11_dorinfo_def,
                 "kind 6|JOHN SMITH|JOHN|level 30|57600|port 1|node 11|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::synchronet_node10_dorinfo_def,
                 "kind 6|JOHN SMITH|JOHN|level 30|38400|port 1|node 10|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::synchronet_node16_dorinfo_def,
                 "kind 6|JOHN SMITH|JOHN|level 30|38400|port 1|node 16|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::edge_dorinfo_def,
                 "kind 6|LARS EKLUND|LARS|level -5|LOCAL|port 0|node 3|left 45|login 10:49 649|last 01-01-80|"
                 "ansi 0 colour 0 mnp 0 display 1"},
        ReadCase{&test::synchronet_sfdoors_dat,
                 "kind 7|Marnie Quill|Marnie|level 90|115200|port 1|node 1|left 60|login 10:45 649|last 12-21-95|"
                 "ansi 1 colour 1 mnp 1 display 1"},
        ReadCase{&test::edge_sfdoors_dat,
                 "kind 7|Lars Eklund|Lars|level 10|LOCAL|port 0|node 2|left 60|login 9:5 649|last 12-21-95|"
                 "ansi 1 colour 1 mnp 0 display 1"},
        ReadCase{&test::wildcat_userinfo_dat,
                 "kind 8|MARNIE QUILL||level 100|2400|port 1|node 1|left 60|login 10:45 645|last 12-20-95|"
                 "ansi 0 colour 1 mnp 1 display 1"},
        ReadCase{&test::edge_userinfo_dat,
                 "kind 8|LARS EKLUND||level 100|LOCAL|port 1|node 1|left 60|login  0|last 12-20-95|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::gt_gtuser_bbs,
                 "kind 9|MARNIE QUILL|MARNIE|level 57|2400|port 2|node 3|left 56|login 10:45 645|last 12/20/95|"
                 "ansi 0 colour 1 mnp 0 display 1"},
        ReadCase{&test::edge_gtuser_bbs,
                 "kind 9|LARS  |LARS|level 63|LOCAL|port 1|node 1|left 61|login 23:50 1430|last 01/01/80|"
                 "ansi 0 colour 0 mnp 0 display 1"},
        ReadCase{&test::icyboard_tribbs_sys,
                 "kind 10|Marnie Quill|Marnie|level 50|57600|port 32767|node 1|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 1 colour 1 mnp 1 display 1"},
        ReadCase{&test::synchronet_tribbs_sys,
                 "kind 10|Marnie Quill|Marnie|level 50|38400|port 1|node 1|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 1 colour 1 mnp 0 display 1"},
        // Comm type 0: local until /FD serves the standard handles; the seconds read as minutes.
        ReadCase{&test::wwiv_door32_sys,
                 "kind 11|Marnie Quill||level 50|LOCAL|port 0|node 1|left 15180|login 10:49 649|last |"
                 "ansi 1 colour 1 mnp 0 display 1"},
        ReadCase{&test::wwiv_2004_door32_sys,
                 "kind 11|Marnie Quill||level 50|LOCAL|port 0|node 1|left 3600|login 10:49 649|last |"
                 "ansi 1 colour 1 mnp 0 display 1"},
        ReadCase{&test::edge_tribbs_sys,
                 "kind 10|Lars Eklund  |Lars|level 10|LOCAL|port 1|node 2|left 60|login 10:49 649|last 01-01-80|"
                 "ansi 0 colour 0 mnp 0 display 1"}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.fixture->name); });

class TextDropFileWriteBack : public ::testing::TestWithParam<DropFixture> {};

// Seven minutes in the door and nothing else changed: the file comes back as the package wrote it
// but for the lines the write-back changes, every line ended by CR LF; a USERINFO.DAT's DOOR.SYS
// is left as it was.
TEST_P(TextDropFileWriteBack, OnlyTheChangedLinesDiffer) {
  const DropFixture& f = GetParam();
  Node node(f);
  read_drop_file(node.kit);
  SessionRecord& s = node.kit.session;
  s.door_start_minute = minute_of_day(node.os.now());
  node.os.advance(7 * 60 * 1000);
  update_session_minutes(s, node.os.now());
  ASSERT_TRUE(write_back_drop_file(node.kit));
  EXPECT_EQ(node.file(f), test::written_back_text(f));
  if (is_userinfo(f)) {
    EXPECT_EQ(node.dir.read("node1/" + door_sys_name_beside(f)), test::door_sys_text());
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TextDropFileWriteBack, ::testing::ValuesIn(test::written_back_fixtures()),
                         [](const ::testing::TestParamInfo<DropFixture>& i) { return std::string(i.param.name); });

TEST(TextDropFiles, GtuserBbsIsNeverWrittenBack) {
  for (const DropFixture* f : {&test::gt_gtuser_bbs, &test::edge_gtuser_bbs}) {
    Node node(*f);
    read_drop_file(node.kit);
    node.kit.session.minutes_left = 1;
    EXPECT_TRUE(write_back_drop_file(node.kit));
    EXPECT_EQ(node.file(*f), test::fixture_text(*f));
  }
}

// Numbers past fields the door never changes: held at the field's limit (and written back as read,
// as the write-back table shows).
TEST(TextDropFiles, NumbersPastTheirFieldsAreHeldAtTheLimit) {
  Node sfdoors(test::synchronet_sfdoors_dat);
  read_drop_file(sfdoors.kit);
  EXPECT_EQ(sfdoors.kit.session.daily_download_k_max, INT32_MAX);  // 4 GiB in bytes
  EXPECT_EQ(sfdoors.kit.session.daily_download_k, INT32_MAX);      // 2 GiB in bytes
  EXPECT_EQ(sfdoors.kit.session.k_uploaded, 120);
  Node tribbs(test::icyboard_tribbs_sys);
  read_drop_file(tribbs.kit);
  EXPECT_EQ(tribbs.kit.session.com_port, INT16_MAX);  // the speed 57600 in the port line
  Node callinfo(test::edge_callinfo_bbs);
  read_drop_file(callinfo.kit);
  EXPECT_EQ(callinfo.kit.session.files_downloaded_today, INT32_MAX);
}

// The caller's minutes and level are changed by the door: a value that does not fit is still the
// overflow error, at the reader's location, since it could not be written back.
struct OverflowCase {
  const DropFixture* fixture;
  size_t line;
  std::string text;
  int16_t location;
};

class ChangedNumberOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(ChangedNumberOverflow, IsError6AtTheReader) {
  const OverflowCase& c = GetParam();
  DropFixture f = *c.fixture;
  f.lines.at(c.line - 1) = c.text;
  Node node(f);
  EXPECT_EQ(reading_failure(node.kit), "error 6 at " + std::to_string(c.location));
}

INSTANTIATE_TEST_SUITE_P(Lines, ChangedNumberOverflow,
                         ::testing::Values(OverflowCase{&test::wwiv_callinfo_bbs, 5, "40000", 20},
                                           OverflowCase{&test::enigma_dorinfo_def, 12, "40000", 40},
                                           OverflowCase{&test::synchronet_sfdoors_dat, 7, "40000", 120},
                                           OverflowCase{&test::synchronet_sfdoors_dat, 11, "3000000000", 120},
                                           OverflowCase{&test::wildcat_userinfo_dat, 8, "40000", 75},
                                           OverflowCase{&test::gt_gtuser_bbs, 0 + 1,
                                                        "5 A B 1 2400 ANSI 12/20/95 99999 99999 10:45", 45},
                                           OverflowCase{&test::icyboard_tribbs_sys, 7, "40000", 73}),
                         [](const ::testing::TestParamInfo<OverflowCase>& i) {
                           return std::string(i.param.fixture->name) + "_line_" + std::to_string(i.param.line);
                         });

// A missing file is error 53 at its reader's location; USERINFO.DAT's DOOR.SYS is checked first.
TEST(TextDropFiles, AMissingFileIsError53AtItsReader) {
  const std::vector<std::pair<std::string, int16_t>> cases{{"CALLINFO.BBS", 20}, {"DORINFO1.DEF", 40},
                                                           {"SFDOORS.DAT", 120}, {"USERINFO.DAT", 30},
                                                           {"GTUSER.BBS", 45},   {"TRIBBS.SYS", 73}};
  for (const auto& [file, location] : cases) {
    DropFixture f = test::wwiv_callinfo_bbs;
    f.file = "elsewhere";
    Node node(f);
    node.kit.session.drop_file_path = "C:\\NODE1\\" + file;
    EXPECT_EQ(reading_failure(node.kit), "error 53 at " + std::to_string(location)) << file;
  }
}

TEST(TextDropFiles, UserinfoDatMissingWithItsDoorSysThereIsError53At75) {
  Node node(test::wildcat_userinfo_dat);
  std::filesystem::remove(node.dir.path / "node1" / "USERINFO.DAT");
  EXPECT_EQ(reading_failure(node.kit), "error 53 at 75");
}

// USERINFO.DAT's lines replace what the DOOR.SYS read before it gave; the rest keeps its values.
TEST(TextDropFiles, UserinfoDatKeepsTheDoorSysFieldsItDoesNotName) {
  Node node(test::wildcat_userinfo_dat);
  read_drop_file(node.kit);
  const SessionRecord& s = node.kit.session;
  EXPECT_EQ(s.drop_file_path, "C:\\NODE1\\USERINFO.DAT");
  EXPECT_EQ(s.city, "Harbour Town, ME");  // DOOR.SYS line 11
  EXPECT_EQ(s.times_on, 42);              // DOOR.SYS line 16
  EXPECT_EQ(s.alias_name, "MQ");          // USERINFO.DAT line 15 over DOOR.SYS line 36
  EXPECT_EQ(s.last_scan_date, "12/19/95");
  EXPECT_EQ(s.kept_lines.at(33), "C:\\BBS\\");  // DOOR.SYS's kept lines stay, not written back
}

TEST(TextDropFiles, GtuserBbsOfFewerThanNineBlanksIsError5At45) {
  DropFixture f = test::gt_gtuser_bbs;
  f.lines = {"5 MARNIE QUILL 1 19200,2400 ANSI 12/20/95 60 90"};
  Node node(f);
  EXPECT_EQ(reading_failure(node.kit), "error 5 at 45");
}

TEST(TextDropFiles, TribbsSysNamesTheSysopUnlessItsLineIsEmpty) {
  Node icy(test::icyboard_tribbs_sys);
  read_drop_file(icy.kit);
  EXPECT_EQ(icy.kit.config.sysop_name, "Icy Sysop");
  EXPECT_EQ(icy.kit.config.sysop_first_name, "Icy");
  EXPECT_EQ(icy.kit.config.sysop_last_name, "Sysop");
  EXPECT_EQ(icy.kit.session.bbs_name, "IcyBoard Test");
  Node edge(test::edge_tribbs_sys);
  read_drop_file(edge.kit);
  EXPECT_EQ(edge.kit.config.sysop_name, "Marnie Quillfeather");
}

// CALLINFO.BBS line 2's speed codes (Synchronet's 6 and 7 too), read and written back.
TEST(TextDropFiles, CallinfoSpeedCodesComeBackAsCodes) {
  const std::vector<std::pair<std::string, std::string>> codes{
      {"0", "2400"},  {"1", "300"},   {"2", "1200"},  {"3", "9600"},      {"4", "19200"},
      {"5", "LOCAL"}, {"6", "38400"}, {"7", "OTHER"}, {"38400", "38400"}, {"2400", "2400"}};
  for (const auto& [code, speed] : codes) {
    DropFixture f = test::wwiv_callinfo_bbs;
    f.lines[1] = code;
    Node node(f);
    read_drop_file(node.kit);
    EXPECT_EQ(node.kit.session.connect_speed, speed) << code;
    write_back_drop_file(node.kit);
    EXPECT_EQ(split_lines(node.file(f)).at(1), code);
  }
}

// A drop file naming a local port for a caller at a real speed: without /FD the call is local and
// the speed line goes back as the local one; under /FD the caller was served on the standard
// handles, so the line goes back as the BBS wrote it. (DOOR.SYS used to write LOCAL there either
// way, over the speed the BBS wrote.)
TEST(TextDropFiles, LocalPortUnderFdKeepsTheSpeedLine) {
  struct Case {
    DropFixture fixture;
    size_t port_line;  // 0-based
    std::string local_port;
    std::string speed_as_read;
    std::string speed_when_local;
  };
  const Case cases[] = {
      {test::wwiv_callinfo_bbs, 28, "COM0", "4", "5"},  // line 2 holds the rate code
      {test::enigma_door_sys, 0, "COM0:", test::enigma_door_sys.lines[1], "LOCAL"},
  };
  for (const Case& c : cases)
    for (const bool fd : {false, true}) {
      test::KitOnDriveC k;
      DropFixture f = c.fixture;
      f.lines[c.port_line] = c.local_port;
      k.drive.write("DOOR.CFG", test::config_text("C:\\NODE1\\" + f.file));
      k.drive.write("node1/" + f.file, test::fixture_text(f));
      ASSERT_TRUE(k.start(fd ? "C:\\DOOR.CFG /FD" : "C:\\DOOR.CFG")) << f.file;
      EXPECT_EQ(k.kit.session.local_session, !fd);
      EXPECT_THROW(session_end(k.kit, SessionEndReason::caller_left), ProgramExit);
      EXPECT_EQ(split_lines(k.drive.read("node1/" + f.file)).at(1), fd ? c.speed_as_read : c.speed_when_local)
          << f.file << (fd ? " /FD" : " no /FD");
    }
}

// The port rule of CALLINFO.BBS, DORINFOx.DEF and DOOR.SYS.
TEST(TextDropFiles, ThePortRule) {
  const std::vector<std::pair<std::string, int>> ports{
      {"COM1", 1}, {"COM2:", 2}, {"1", 1},  {"15", 15}, {"COM15", 15},   {"COM16", 0},     {"16", 0},
      {"0", 0},    {"COM0", 0},  {"CO", 0}, {"", 0},    {"COM99999", 0}, {"COM1:STDIO", 1}};
  for (const auto& [text, port] : ports) {
    SessionRecord s;
    s.connect_speed = "57600";
    s.com_port_text = text;
    EXPECT_EQ(take_port(s), port == 0) << text;
    EXPECT_EQ(s.com_port, port) << text;
    EXPECT_EQ(s.connect_speed, port == 0 ? "LOCAL" : "57600") << text;
  }
}

// The node of DORINFOx.DEF is its x as the hosts write it: a digit; ENiGMA½'s 0 for node 10 and
// small letters from 11 in a name of capitals; Synchronet's hexadecimal in the name's own case
// (A to F for 10 to 15, 10 for 16), with its "lowercase" setting too. A name without one is node 1.
TEST(TextDropFiles, DorinfoNodeIsTheXOfTheName) {
  for (const auto& [file, node_number] : std::vector<std::pair<std::string, int>>{{"DORINFO1.DEF", 1},
                                                                                  {"DORINFO7.DEF", 7},
                                                                                  {"dorinfo9.def", 9},
                                                                                  {"DORINFO.DEF", 1},
                                                                                  {"DORINFO0.DEF", 10},
                                                                                  {"dorinfo0.def", 10},
                                                                                  {"DORINFOa.DEF", 11},
                                                                                  {"DORINFOb.DEF", 12},
                                                                                  {"DORINFOz.DEF", 36},
                                                                                  {"DORINFOA.DEF", 10},
                                                                                  {"DORINFOF.DEF", 15},
                                                                                  {"dorinfoa.def", 10},
                                                                                  {"dorinfof.def", 15},
                                                                                  {"DORINFO10.DEF", 16},
                                                                                  {"DORINFO11.DEF", 17},
                                                                                  {"DORINFO1F.DEF", 31},
                                                                                  {"dorinfo20.def", 32}}) {
    DropFixture f = test::enigma_dorinfo_def;
    f.file = file;
    Node node(f);
    read_drop_file(node.kit);
    EXPECT_EQ(node.kit.session.drop_file_kind, DropKind::dorinfo_def) << file;
    EXPECT_EQ(node.kit.session.node_number, node_number) << file;
  }
}

// DORINFOx.DEF line 5 is the rate and " BAUD,N,8,1": a line without a blank is taken whole as the
// speed. This departs from the written rule (the rate is what stands before the blank, and a line
// without one names none) because a real host writes it so: ENiGMA½ puts the rate alone, 57600.
TEST(TextDropFiles, DorinfoLineFiveWithoutABlankIsTheSpeed) {
  for (const auto& [line, speed] : std::vector<std::pair<std::string, std::string>>{
           {"57600", "57600"}, {"38400 BAUD,N,8,1", "38400"}, {"115200 BAUD,N,8,1", "115200"}}) {
    DropFixture f = test::enigma_dorinfo_def;
    f.lines[4] = line;
    Node node(f);
    read_drop_file(node.kit);
    EXPECT_EQ(node.kit.session.connect_speed, speed) << line;
  }
}

// A name whose x no host writes is of no kind, so that no node number is made up for it.
TEST(TextDropFiles, DorinfoNameWithoutANodeOfAHostIsNoDropFile) {
  for (const char* path : {"C:\\NODE1\\DORINFOG.DEF", "C:\\NODE1\\DORINFO00.DEF", "C:\\NODE1\\DORINFO12345.DEF",
                           "C:\\NODE1\\DORINFO-1.DEF", "C:\\NODE1\\DORINFO1.TXT", "C:\\NODE1\\XDORINFO1.DEF",
                           "C:\\DORINFO1.DEF\\CHAIN.TXT", "C:\\NODE1\\DORINFO8000.DEF"}) {
    EXPECT_FALSE(names_dorinfo_def(path)) << path;
    EXPECT_EQ(dorinfo_node_of_name(path), std::nullopt) << path;
  }
}

}  // namespace
}  // namespace velmor
