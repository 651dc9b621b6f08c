#include "kit/dropfiles/door32_sys.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "kit/session/session_end.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "support/kit_session.h"

namespace velmor {
namespace {

using test::KitOnDriveC;

const LocalTime ten_forty_nine{1995, 12, 21, 10, 49, 0, 0};

// A door32.sys as one BBS package writes it, and what the door takes from it.
struct Package {
  const char* name;
  std::string file_name;
  std::string text;
  int16_t comm_type;
  int32_t handle;
  std::string user_name;
  std::string alias;
  int32_t level;
  int16_t minutes;
  int16_t node;
};

const Package packages[] = {
    // Node cannot hand a socket over: comm type 2 with handle -1, CR LF.
    {"enigma", "door32.sys",
     "2\r\n-1\r\n57600\r\nENiGMA-BBS 0.0.14-beta\r\n1\r\nMarnie Quillfeather\r\nmarnie\r\n100\r\n256\r\n1\r\n1\r\n", 2,
     -1, "Marnie Quillfeather", "marnie", 100, 256, 1},
    // Socket I/O: the loopback socket's number in line 2, upper-case name, LF.
    {"synchronet", "DOOR32.SYS", "2\n5\n115200\nSynchronet 3.19c\n12\nJohn Smith\nJOHNNY\n50\n60\n1\n3\n", 2, 5,
     "John Smith", "JOHNNY", 50, 60, 3},
    // Names a socket, though the door is given a pty on its standard handles.
    {"mystic", "door32.sys", "2\n8\n38400\nMystic BBS v1.12 A47\n3\nJane Doe\njdoe\n20\n45\n1\n2\n", 2, 8, "Jane Doe",
     "jdoe", 20, 45, 2},
    // Comm type 0 with a real descriptor, and seconds in line 9 (read as minutes: the file says so).
    {"wwiv", "door32.sys", "0\n9\n38400\nWWIV 5.8.0\n1\nJohn Smith\nJOHNNY\n255\n3600\n1\n1\n", 0, 9, "John Smith",
     "JOHNNY", 255, 3600, 1},
    // Comm type 0 with the node's socket, which the door must not read; CR LF.
    {"envy", "door32.sys", "0\r\n6\r\n38400\r\nEnvy 1.0\r\n4\r\nKay Parker\r\nkayp\r\n10\r\n90\r\n1\r\n4\r\n", 0, 6,
     "Kay Parker", "kayp", 10, 90, 4},
    // Always comm type 2 with its socket.
    {"magicka", "door32.sys", "2\n7\n38400\nMagickaBBS v0.15alpha\n5\nLee Ames\nlames\n10\n30\n1\n2\n", 2, 7,
     "Lee Ames", "lames", 10, 30, 2},
};

class Door32Package : public ::testing::TestWithParam<Package> {
 protected:
  // C:\DOOR.CFG names C:\NODE\<the package's file name>, which holds the package's text.
  void write_setup(KitOnDriveC& k) const {
    k.drive.write("DOOR.CFG", test::config_text("C:\\NODE\\" + GetParam().file_name));
    k.drive.write("NODE/" + GetParam().file_name, GetParam().text);
  }
};

// Start-up finds the reader by the name as the package spells it, and the record has the caller.
TEST_P(Door32Package, FillsTheSessionRecord) {
  const Package& p = GetParam();
  KitOnDriveC k;
  write_setup(k);
  ASSERT_TRUE(k.start("C:\\DOOR.CFG /FD"));
  const SessionRecord& s = k.kit.session;
  EXPECT_EQ(s.drop_file_kind, DropKind::door32_sys);
  EXPECT_EQ(s.comm_type, p.comm_type);
  EXPECT_EQ(s.comm_handle, p.handle);
  EXPECT_EQ(s.user_name, p.user_name);
  EXPECT_EQ(s.first_name, p.user_name.substr(0, p.user_name.find(' ')));
  EXPECT_EQ(s.alias_name, p.alias);
  EXPECT_EQ(s.security_level, p.level);
  EXPECT_EQ(s.minutes_left_at_start, p.minutes);
  EXPECT_EQ(s.node_number, p.node);
  EXPECT_TRUE(s.ansi_flag);
  EXPECT_TRUE(s.colour_flag);
  EXPECT_EQ(s.login_time_text, "10:49");
  EXPECT_FALSE(s.local_session);  // /FD: the caller is on the standard handles, whatever line 1 says
  EXPECT_EQ(k.os.last_open.kind, LineKind::standard_handles);
  EXPECT_EQ(k.os.last_open.handle, -1);
}

// The file is the BBS's: the session's end leaves it as it was, and that is no failure to write it.
TEST_P(Door32Package, IsNeverRewritten) {
  KitOnDriveC k;
  write_setup(k);
  ASSERT_TRUE(k.start("C:\\DOOR.CFG /FD"));
  EXPECT_THROW(session_end(k.kit, SessionEndReason::caller_left), ProgramExit);
  EXPECT_EQ(k.drive.read("NODE/" + GetParam().file_name), GetParam().text);
  EXPECT_FALSE(k.os.showed("Error writing System File!!"));
}

INSTANTIATE_TEST_SUITE_P(Packages, Door32Package, ::testing::ValuesIn(packages),
                         [](const ::testing::TestParamInfo<Package>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- which line the caller is on

struct LineChoice {
  const char* name;
  std::string comm_type;  // line 1
  std::string handle;     // line 2
  std::string switches;   // after the configuration file's name
  bool local;             // no line opened at all
  LineKind kind;
  int handle_opened;
};

class Door32LineChoice : public ::testing::TestWithParam<LineChoice> {};

TEST_P(Door32LineChoice, AtStartUp) {
  const LineChoice& c = GetParam();
  KitOnDriveC k;
  k.drive.write("DOOR.CFG", test::config_text("C:\\door32.sys"));
  k.drive.write("door32.sys",
                c.comm_type + "\n" + c.handle + "\n38400\nA BBS 1.0\n1\nJohn Smith\nJOHNNY\n50\n60\n1\n1\n");
  ASSERT_TRUE(k.start("C:\\DOOR.CFG" + c.switches));
  EXPECT_EQ(k.kit.session.local_session, c.local);
  EXPECT_EQ(k.os.line_opens, c.local ? 0 : 1);
  if (c.local) return;
  EXPECT_EQ(k.os.last_open.kind, c.kind);
  EXPECT_EQ(k.os.last_open.handle, c.handle_opened);
  if (c.kind == LineKind::serial_port) {
    EXPECT_EQ(k.os.last_open.port, 1);  // the serial rules' port where no descriptor serves
  }
  EXPECT_TRUE(k.kit.watch.carrier_notice_on);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Door32LineChoice,
    ::testing::Values(LineChoice{"telnet_socket", "2", "5", "", false, LineKind::telnet_socket, 5},
                      LineChoice{"telnet_socket_zero", "2", "0", "", false, LineKind::telnet_socket, 0},
                      LineChoice{"fd_without_a_handle", "2", "-1", " /FD", false, LineKind::standard_handles, -1},
                      LineChoice{"serial_handle", "1", "4", "", false, LineKind::handed_over_serial, 4},
                      LineChoice{"comm_type_0_is_local", "0", "9", "", true, LineKind::serial_port, -1},
                      LineChoice{"unknown_comm_type_uses_no_handle", "3", "5", "", false, LineKind::serial_port, -1},
                      LineChoice{"fd_with_a_socket", "2", "5", " /FD", false, LineKind::standard_handles, -1},
                      LineChoice{"fd_with_comm_type_0", "0", "9", " /FD", false, LineKind::standard_handles, -1},
                      LineChoice{"fd_with_a_serial_handle", "1", "4", " /FD", false, LineKind::standard_handles, -1}),
    [](const ::testing::TestParamInfo<LineChoice>& i) { return std::string(i.param.name); });

// Comm type 1 or 2 with a number that hands nothing over (ENiGMA½ writes -1), started without /FD:
// error 52 at 33 before any line is opened, never the machine's first serial port instead.
class Door32HandingNothingOver : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(Door32HandingNothingOver, IsRefusedBeforeAnyLineIsOpened) {
  const auto& [comm_type, handle] = GetParam();
  KitOnDriveC k;
  k.drive.write("DOOR.CFG", test::config_text("C:\\door32.sys"));
  k.drive.write("door32.sys", comm_type + "\n" + handle + "\n38400\nA BBS 1.0\n1\nJohn Smith\nJOHNNY\n50\n60\n1\n1\n");
  try {
    k.start();
    ADD_FAILURE() << "served";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, 52);
    EXPECT_EQ(f.location, 33);
  }
  EXPECT_EQ(k.os.line_opens, 0);
  EXPECT_FALSE(k.kit.config.serving);
}

INSTANTIATE_TEST_SUITE_P(Cases, Door32HandingNothingOver,
                         ::testing::Values(std::pair{"2", "-1"}, std::pair{"2", ""}, std::pair{"1", "-1"},
                                           std::pair{"1", "-7"}));

// ---------------------------------------------------------------- single lines and damaged files

std::vector<std::string> usual_lines() {
  return {"2", "5", "38400", "A BBS 1.0", "1", "John Smith", "JOHNNY", "50", "60", "1", "1"};
}

SessionRecord parsed(const std::vector<std::string>& lines) {
  SessionRecord s;
  parse_door32_sys(s, lines, ten_forty_nine);
  return s;
}

SessionRecord with_line(size_t n, const std::string& text) {
  std::vector<std::string> lines = usual_lines();
  lines.at(n - 1) = text;
  return parsed(lines);
}

TEST(Door32Sys, EmulationGivesAnsiAndColour) {
  struct Case {
    std::string line;
    bool ansi, colour;
  };
  const Case cases[] = {{"0", false, false},  // ASCII
                        {"1", true, true},    // ANSI
                        {"2", false, true},   // AVATAR: the ANSI query may still find ANSI
                        {"3", true, true},    // RIP
                        {"4", true, true},    // the most the terminal has
                        {"", false, false},  {" 1 ", true, true}};
  for (const Case& c : cases) {
    const SessionRecord s = with_line(10, c.line);
    EXPECT_EQ(s.ansi_flag, c.ansi) << c.line;
    EXPECT_EQ(s.colour_flag, c.colour) << c.line;
  }
}

TEST(Door32Sys, HandleIsANumberOrNone) {
  const std::pair<std::string, int32_t> cases[] = {{"5", 5}, {" 12 ", 12}, {"0", 0},   {"-1", -1},
                                                   {"", -1}, {"none", -1}, {"-7", -1}, {"2147483647", 2147483647}};
  for (const auto& [line, handle] : cases) EXPECT_EQ(with_line(2, line).comm_handle, handle) << line;
}

TEST(Door32Sys, CommTypeZeroIsALocalSessionOnNoPort) {
  const SessionRecord local = with_line(1, "0");
  EXPECT_EQ(local.connect_speed, "LOCAL");
  EXPECT_EQ(local.com_port, 0);
  const SessionRecord remote = with_line(1, "2");
  EXPECT_EQ(remote.connect_speed, "38400");
  EXPECT_EQ(remote.com_port, 1);
}

TEST(Door32Sys, AliasStandsInForAMissingRealName) {
  EXPECT_EQ(with_line(6, "").user_name, "JOHNNY");
  EXPECT_EQ(with_line(6, "  ").user_name, "JOHNNY");
}

// A short or empty file reads its missing lines as empty text and as 0: a local session with no
// handle, for nobody.
TEST(Door32Sys, MissingLinesReadAsEmpty) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, std::vector<std::string>{"2", "5", "9600"}}) {
    const SessionRecord s = parsed(lines);
    EXPECT_EQ(s.comm_handle, lines.empty() ? -1 : 5);
    EXPECT_EQ(s.user_name, "");
    EXPECT_EQ(s.minutes_left_at_start, 0);
    EXPECT_EQ(s.node_number, 0);
    EXPECT_EQ(s.login_minute, 649);
  }
  EXPECT_EQ(parsed({}).connect_speed, "LOCAL");
}

TEST(Door32Sys, NumbersTooLargeForTheirFieldsAreAnOverflowAtItsLocation) {
  const std::pair<size_t, std::string> cases[] = {{2, "99999999999"}, {11, "70000"}, {8, "9999999999"}};
  for (const auto& [line, text] : cases) {
    try {
      with_line(line, text);
      ADD_FAILURE() << "line " << line << " " << text;
    } catch (const RunTimeFailure& f) {
      EXPECT_EQ(f.number, error_number::overflow) << line;
      EXPECT_EQ(f.location, 32) << line;
    }
  }
}

// Lines 5 and 9 as hosts write them too large (WWIV's record 999999 of 2004 to 2016, and its seconds
// in the minutes line, past 32767 for more than 546 minutes): held at the field's limits, since the
// file is never written back.
TEST(Door32Sys, RecordNumberAndMinutesTooLargeAreHeldAtTheLimits) {
  const std::tuple<size_t, std::string, int16_t> cases[] = {
      {5, "999999", INT16_MAX}, {5, "-999999", INT16_MIN}, {5, "32767", 32767}, {9, "32820", INT16_MAX},
      {9, "86400", INT16_MAX},  {9, "-40000", INT16_MIN},  {9, "15180", 15180}, {9, "99999999999999999999", INT16_MAX}};
  for (const auto& [line, text, value] : cases) {
    const SessionRecord s = with_line(line, text);
    EXPECT_EQ(line == 5 ? s.user_record_number : s.minutes_left_at_start, value) << line << " " << text;
  }
}

TEST(Door32Sys, MissingFileIsFileNotFoundAtItsLocation) {
  KitOnDriveC k;
  k.drive.write("DOOR.CFG", test::config_text("C:\\NODE1\\door32.sys"));
  try {
    k.start();
    ADD_FAILURE() << "no failure";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, error_number::file_not_found);
    EXPECT_EQ(f.location, 32);
  }
  EXPECT_EQ(k.kit.session.drop_file_kind, DropKind::door32_sys);
  EXPECT_TRUE(k.os.showed("Error reading System File!!"));
}

}  // namespace
}  // namespace velmor
