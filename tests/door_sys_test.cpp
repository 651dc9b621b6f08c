#include "kit/dropfiles/door_sys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/dropfiles/session_time.h"
#include "kit/dropfiles/write_back.h"
#include "kit/kit.h"
#include "platform/fake_platform.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

// The fixed clock of these tests. It shows up in expected values wherever a file gives no login
// time: 10:49 is minute 10 * 60 + 49 = 649.
const LocalTime ten_forty_nine{1995, 12, 21, 10, 49, 0, 0};

// A DOOR.SYS as a BBS writes it, each line already in the form the door writes back.
const std::vector<std::string> full_door_sys{"COM1:",
                                             "38400",
                                             "8",
                                             "1",
                                             "38400",
                                             "Y",
                                             "N",
                                             "Y",
                                             "Y",
                                             "JOHN SMITH",  // 1-10
                                             "SPRINGFIELD, IL",
                                             "217-555-0100",
                                             "217-555-0199",
                                             "SECRET",
                                             "110",
                                             "42",
                                             "12-20-95",
                                             "3600",  // 11-18
                                             "60",
                                             "GR",
                                             "23",
                                             "N",
                                             "1,2,3",
                                             "7",
                                             "12-31-99",
                                             "17",
                                             "Z",
                                             "5",  // 19-28
                                             "12",
                                             "100",
                                             "9999",
                                             "01-02-60",
                                             "C:\\PCB\\MAIN\\",
                                             "C:\\PCB\\GEN\\",
                                             "SYSOP",
                                             "JOHNNY",  // 29-36
                                             "00:05",
                                             "Y",
                                             "Y",
                                             "N",
                                             "7",
                                             "3",
                                             "12-19-95",
                                             "10:30",
                                             "09:15",
                                             "4",
                                             "1",
                                             "2048",
                                             "4096",  // 37-49
                                             "A comment",
                                             "0",
                                             "3"};  // 50-52

// The end goes after the last line too, so an expected text closes with a line end just as the
// door's own output does.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

// Counts n from 1, as the DOOR.SYS lines are numbered, and throws if the list has no such line.
// The list comes in by value, so calls can be nested to change several lines while the shared
// constant stays as it is.
std::vector<std::string> with_line(std::vector<std::string> lines, size_t n, std::string text) {
  lines.at(n - 1) = std::move(text);
  return lines;
}

// Starts from a new record, so nothing of an earlier file can colour the result. A RunTimeFailure
// from the parser passes through to the test.
SessionRecord parsed(const std::vector<std::string>& lines) {
  SessionRecord s;
  parse_door_sys(s, lines, ten_forty_nine);
  return s;
}

// The session as the status refresh leaves it when nothing has changed and no minute has passed.
void nothing_changed(SessionRecord& s, const LocalTime& now) {
  s.door_start_minute = minute_of_day(now);
  update_session_minutes(s, now);
}

// Holds only because full_door_sys is already in the form the door writes. A line that needed
// normalising, such as a date with slashes, would come back different.
TEST(DoorSys, FullFileComesBackUnchanged) {
  SessionRecord s = parsed(full_door_sys);
  nothing_changed(s, ten_forty_nine);
  EXPECT_EQ(door_sys_text(s), joined(full_door_sys));
}

// One row of the reading table: the text put on one line of an otherwise good file, and a function
// that turns the affected fields into a single string. This lets fields of different types share
// one comparison.
struct LineCase {
  const char* name;
  size_t line;
  std::string text;
  std::function<std::string(const SessionRecord&)> get;
  std::string expected;
};

class DoorSysLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(DoorSysLineTable, Reading) {
  const auto& c = GetParam();
  EXPECT_EQ(c.get(parsed(with_line(full_door_sys, c.line, c.text))), c.expected);
}

std::string port_and_speed(const SessionRecord& s) {
  return s.com_port_text + " " + std::to_string(s.com_port) + " " + s.connect_speed + " " + s.kept_lines.at(2);
}
std::string date(const SessionRecord& s) { return s.last_date_on; }
std::string on_off(bool flag) { return flag ? "on" : "off"; }
// Shows the text and the flag together: "rip" is stored in capitals and turns colour on, while NG
// is kept as text but leaves colour off.
std::string graphics(const SessionRecord& s) { return s.graphics_text + " " + on_off(s.colour_flag); }
std::string display(const SessionRecord& s) { return on_off(s.local_display); }
std::string login(const SessionRecord& s) { return s.login_time_text + " " + std::to_string(s.login_minute); }
std::string kept_3(const SessionRecord& s) { return s.kept_lines.at(3); }
std::string mnp(const SessionRecord& s) { return on_off(s.error_corrected); }

// The rows stand at the edges of each rule. COM15 is the highest port taken; COM16 keeps its text
// but becomes port 0 and LOCAL. A date is recast only when it has the full shape: 03/14/1988
// becomes 03-14-88, but 3/14/88, a digit short, stays as it is. The display flag is trimmed but
// case matters, so a small y means off. A login of 23:50 is minute 23 * 60 + 50 = 1430.
INSTANTIATE_TEST_SUITE_P(
    Lines, DoorSysLineTable,
    ::testing::Values(LineCase{"local_capitals", 1, "LOCAL", port_and_speed, "COM0: 0 LOCAL 38400"},
                      LineCase{"local_small", 1, "local", port_and_speed, "COM0: 0 LOCAL 38400"},
                      LineCase{"local_mixed", 1, "LoCaL", port_and_speed, "COM0: 0 LOCAL 38400"},
                      LineCase{"com2", 1, "COM2:", port_and_speed, "COM2: 2 38400 38400"},
                      LineCase{"com15_in_range", 1, "COM15", port_and_speed, "COM15 15 38400 38400"},
                      LineCase{"com16_out_of_range", 1, "COM16", port_and_speed, "COM16 0 LOCAL 38400"},
                      LineCase{"port_text_too_short", 1, "CO", port_and_speed, "CO 0 LOCAL 38400"},
                      LineCase{"date_with_slashes", 17, "03/14/88", date, "03-14-88"},
                      LineCase{"date_four_digit_year", 17, "03/14/1988", date, "03-14-88"},
                      LineCase{"no_date_empty", 17, "", date, ""},
                      LineCase{"no_date_short", 17, "3/14/88", date, "3/14/88"},
                      LineCase{"no_date_dashes_of_earlier_rewrites", 17, "--", date, "--"},
                      LineCase{"no_date_digits_alone", 17, "03141988", date, "03141988"},
                      LineCase{"no_date_words", 17, "NEVER ON", date, "NEVER ON"},
                      LineCase{"rip_small", 20, "rip", graphics, "RIP on"}, LineCase{"gr", 20, "GR", graphics, "GR on"},
                      LineCase{"ng", 20, "NG", graphics, "NG off"}, LineCase{"small_y_is_off", 6, "y", display, "off"},
                      LineCase{"trimmed_y_is_on", 6, "  Y  ", display, "on"},
                      LineCase{"login_time", 44, "23:50", login, "23:50 1430"},
                      LineCase{"empty_login_is_now", 44, "", login, "10:49 649"},
                      LineCase{"kept_number_rounded", 3, " 12.5 ", kept_3, "12"},
                      LineCase{"kept_number_no_digits", 3, "abc", kept_3, "0"},
                      LineCase{"error_corrected", 38, "Y", mnp, "on"}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(DoorSys, WrittenBackAsTheRecordNowHasIt) {
  SessionRecord s = parsed(with_line(with_line(with_line(full_door_sys, 1, "local"), 17, "03/14/88"), 6, "y"));
  s.local_session = true;  // as start-up has it for a local port without /FD
  s.minutes_left = 12;
  const std::vector<std::string> lines = split_lines(door_sys_text(s));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "COM0:");
  EXPECT_EQ(lines[1], "LOCAL");
  EXPECT_EQ(lines[5], "N");
  EXPECT_EQ(lines[16], "03-14-88");
  EXPECT_EQ(lines[17], "3600");  // the seconds count stays as read
  EXPECT_EQ(lines[18], "12");
}

// A line 17 that is no date must come back as it was read, however often the file is rewritten.
TEST(DoorSys, ALine17ThatIsNoDateStaysTheSameThroughRewrites) {
  // Three texts that are no date and one date already in the door's form. Each must be a fixed
  // point of reading and writing.
  for (const std::string line : {"", "3/14", "-", "12-20-95"}) {
    std::vector<std::string> lines = with_line(full_door_sys, 17, line);
    for (int visit = 0; visit < 3; ++visit) {
      SessionRecord s = parsed(lines);
      nothing_changed(s, ten_forty_nine);
      // The output of one visit is the input of the next, so even a small change on each rewrite
      // would add up and show after three rounds.
      lines = split_lines(door_sys_text(s));
    }
    EXPECT_EQ(lines.at(16), line);
  }
}

// The minutes left are a number the door itself changes and writes, so an oversized value cannot
// simply be held at a limit and passed back. Reading 40000 stops with error 6 instead.
TEST(DoorSys, MinutesAbove32767AreAnOverflow) {
  try {
    parsed(with_line(full_door_sys, 19, "40000"));
    FAIL() << "no failure";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, 6);
    EXPECT_EQ(f.location, 30);
  }
}

// Numbers the door never changes: one too large for its field is held at the field's limit and its
// line goes back as it was read.
TEST(DoorSys, NumbersPastFieldsTheDoorNeverChangesComeBackAsRead) {
  const std::vector<std::string> lines =
      with_line(with_line(with_line(full_door_sys, 3, "99999"), 4, "-99999"), 31, "4294967296");
  SessionRecord s = parsed(lines);
  EXPECT_EQ(s.node_number, INT16_MIN);
  EXPECT_EQ(s.daily_download_k_max, INT32_MAX);
  nothing_changed(s, ten_forty_nine);
  EXPECT_EQ(door_sys_text(s), joined(lines));
}

TEST(DoorSys, ThirtyOneLinesReadAsEmptyAndComeBackAs32) {
  const std::vector<std::string> short_file(full_door_sys.begin(), full_door_sys.begin() + 31);
  SessionRecord s = parsed(short_file);
  EXPECT_EQ(s.birth_date, "");
  EXPECT_EQ(s.messages_left, 0);
  EXPECT_EQ(s.login_time_text, "10:49");
  nothing_changed(s, ten_forty_nine);
  std::vector<std::string> expected = short_file;
  expected.push_back("");
  EXPECT_EQ(door_sys_text(s), joined(expected));
}

TEST(DoorSys, EmptyLine34EndsTheFileAfterLine33) {
  SessionRecord s = parsed(with_line(full_door_sys, 34, ""));
  EXPECT_EQ(split_lines(door_sys_text(s)).size(), 33u);
}

TEST(DoorSys, LineEndsOfAnyKindReadAlike) {
  std::string mixed;
  for (size_t i = 0; i < full_door_sys.size(); ++i)
    mixed += full_door_sys[i] + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
  for (const std::string& text : {joined(full_door_sys, "\n"), mixed}) {
    SessionRecord s = parsed(split_lines(text));
    nothing_changed(s, ten_forty_nine);
    EXPECT_EQ(door_sys_text(s), joined(full_door_sys));
  }
}

// Lines past 52, which some packages add, go back after them as read, blanks and all; a later file
// read into the same record forgets them.
TEST(DoorSys, LinesPast52GoBackAsRead) {
  std::vector<std::string> longer = full_door_sys;
  // The blanks around EXTRA show that these lines are not trimmed, and the empty one in the middle
  // shows that it does not cut off what follows.
  longer.insert(longer.end(), {" EXTRA ", "", "MORE"});
  SessionRecord s = parsed(longer);
  nothing_changed(s, ten_forty_nine);
  EXPECT_EQ(door_sys_text(s), joined(longer));
  // Uses the same record on purpose: the parser has to clear the extra lines itself, or they would
  // be written into the next file.
  parse_door_sys(s, full_door_sys, ten_forty_nine);
  EXPECT_EQ(door_sys_text(s), joined(full_door_sys));
}

// --- reading and writing the file of a Linux BBS: lower-case names reached through the DOS path ---

struct DoorNode {
  // The order of the members matters: kit is built on os, so os has to be declared, and thus
  // constructed, before it. The constructor then makes drive C: stand for the temporary folder, so
  // that C:\BBS\NODE1\DOOR.SYS leads to bbs/node1/door.sys inside it.
  TempDir dir;
  FakePlatform os{ten_forty_nine};
  Kit kit{os};
  DoorNode() {
    os.environment["VELMOR_DRIVE_C"] = dir.path.string();
    kit.session.drop_file_path = "C:\\BBS\\NODE1\\DOOR.SYS";
  }
};

TEST(DoorSysFile, ReadAndWrittenBackUnchangedInALowerCaseNode) {
  DoorNode node;
  node.dir.write("bbs/node1/door.sys", joined(full_door_sys, "\n"));
  read_drop_file_as(node.kit, DropKind::door_sys);
  EXPECT_EQ(node.kit.session.drop_file_kind, DropKind::door_sys);
  EXPECT_EQ(node.kit.session.user_name, "JOHN SMITH");
  nothing_changed(node.kit.session, node.os.now());
  write_back_drop_file(node.kit);
  EXPECT_EQ(node.dir.read("bbs/node1/door.sys"), joined(full_door_sys));
  // The write-back has to use the name found on disk. A second file in capitals would leave the
  // BBS reading its own old door.sys, and a leftover .new file would be a write that was never
  // completed.
  EXPECT_FALSE(node.dir.exists("bbs/node1/DOOR.SYS"));
  EXPECT_FALSE(node.dir.exists("bbs/node1/door.sys.new"));
}

TEST(DoorSysFile, MissingFileFailsWith53At30) {
  DoorNode node;
  try {
    read_drop_file_as(node.kit, DropKind::door_sys);
    FAIL() << "no failure";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, 53);
    EXPECT_EQ(f.location, 30);
  }
  // The session still names the kind of drop file after the read has failed.
  EXPECT_EQ(node.kit.session.drop_file_kind, DropKind::door_sys);
}

// The write-back's own failure, or none.
std::optional<RunTimeFailure> write_failure(Kit& kit) {
  // Hands the failure back as a value so that a test can look at its number and location.
  // Exceptions of other types are not caught here.
  try {
    write_back_drop_file(kit);
  } catch (const RunTimeFailure& f) {
    return f;
  }
  return std::nullopt;
}

TEST(DoorSysFile, AWriteThatCannotFinishLeavesTheOldFileWhole) {
  DoorNode node;
  node.dir.write("bbs/node1/door.sys", joined(full_door_sys, "\n"));
  read_drop_file_as(node.kit, DropKind::door_sys);
  // Gives the write something new to say, so the old content found afterwards is really the old
  // file and not an equal rewrite.
  node.kit.session.minutes_left = 1;
  const auto write = [&] {
    const auto f = write_failure(node.kit);
    return f && f->location == 31;
  };
  // The limit of 100 bytes is far below the size of the file, so the write breaks off part way. It
  // runs in a child process to keep the limit away from the test itself. The child reports held
  // only if the write failed at location 31; a write that succeeded would count as not held.
  EXPECT_EQ(test::run_in_child(write, {.max_file_bytes = 100}), test::ChildResult::held);  // the disk is full
  EXPECT_EQ(node.dir.read("bbs/node1/door.sys"), joined(full_door_sys, "\n"));
}

TEST(DoorSysFile, ADoorSysTheDoorMayNotWriteIsPermissionDeniedAndStaysAsItWas) {
  DoorNode node;
  node.dir.write("bbs/node1/door.sys", joined(full_door_sys, "\n"));
  const std::filesystem::path file = node.dir.path / "bbs" / "node1" / "door.sys";
  // Reading stays allowed for everyone, because the child runs as another user and must get
  // through the read before its write is refused.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms::all);  // a new file could be made
  const auto write = [&] {
    read_drop_file_as(node.kit, DropKind::door_sys);
    node.kit.session.minutes_left = 1;
    const auto f = write_failure(node.kit);
    return f && f->number == 70 && f->location == 31;
  };
  // Run as nobody because root is not bound by the permission bits: in a test run as root, the
  // write would otherwise go through.
  EXPECT_EQ(test::run_in_child(write, {.as_nobody = true}), test::ChildResult::held);
  EXPECT_EQ(node.dir.read("bbs/node1/door.sys"), joined(full_door_sys, "\n"));
}

// The folder of node 1 as a BBS package leaves it: the fresh door.sys it wrote for this call, and a
// stale DOOR.SYS of an earlier caller. The configured spelling is read and rewritten; the twin is
// left alone.
TEST(DoorSysFile, TheConfiguredSpellingIsReadAndRewrittenNotTheStaleTwin) {
  DoorNode node;
  const std::string stale = joined(with_line(full_door_sys, 10, "STALE CALLER"));
  node.dir.write("bbs/node1/door.sys", joined(full_door_sys, "\n"));
  node.dir.write("bbs/node1/DOOR.SYS", stale);
  // Replaces the capitals set by DoorNode, so that exactly one of the two files matches the
  // configured name letter for letter.
  node.kit.session.drop_file_path = "C:\\bbs\\node1\\door.sys";
  read_drop_file_as(node.kit, DropKind::door_sys);
  EXPECT_EQ(node.kit.session.user_name, "JOHN SMITH");
  node.kit.session.minutes_left = 12;
  write_back_drop_file(node.kit);
  EXPECT_EQ(node.dir.read("bbs/node1/door.sys"), joined(with_line(full_door_sys, 19, "12")));
  EXPECT_EQ(node.dir.read("bbs/node1/DOOR.SYS"), stale);
}

// A DOOR.SYS as a Linux BBS package writes it (dates with slashes, an empty password, its own paths).
// clang-format off
const std::vector<std::string> bbs_door_sys{
    "COM1:", "115200", "8", "3", "115200", "Y", "N", "Y", "Y", "Marnie Quill",                             // 1-10
    "Springfield, IL", "217-555-0100", "217-555-0199", "", "50", "12", "12/20/95", "3600", "60", "GR",   // 11-20
    "24", "N", "", "1", "12/31/99", "7", "Z", "0", "3", "0",                                               // 21-30
    "9999", "01/02/70", "/sbbs/data/", "/sbbs/data/dirs/", "Sysop", "Marnie", "00:00", "Y", "Y", "Y",     // 31-40
    "14", "0", "12/20/95", "10:45", "09:15", "0", "0", "12", "345", "", "0", "2"};                      // 41-52
// clang-format on

// After a visit of seven minutes in which nothing else changed, the DOOR.SYS holds what the BBS wrote
// but for the two lines the write-back changes: line 19 has the minutes left now, and line 17 the
// date of the last call in the door's form. Lines end in CR LF, as every drop file the door writes,
// whatever ends the BBS gave them.
TEST(DoorSysFile, AfterAVisitOnlyTheMinutesLeftAndTheDateFormChange) {
  std::vector<std::string> expected = with_line(with_line(bbs_door_sys, 19, "53"), 17, "12-20-95");
  for (const char* line_end : {"\n", "\r\n"}) {
    DoorNode node;
    node.dir.write("bbs/node1/door.sys", joined(bbs_door_sys, line_end));
    node.kit.session.drop_file_path = "C:\\bbs\\node1\\door.sys";
    read_drop_file_as(node.kit, DropKind::door_sys);
    // Taken before the clock moves: the start is minute 649, and after 7 * 60 * 1000 milliseconds
    // it is minute 656, so the update finds seven minutes used.
    node.kit.session.door_start_minute = minute_of_day(node.os.now());
    node.os.advance(7 * 60 * 1000);
    update_session_minutes(node.kit.session, node.os.now());
    write_back_drop_file(node.kit);
    EXPECT_EQ(node.dir.read("bbs/node1/door.sys"), joined(expected)) << (line_end[0] == '\n' ? "LF" : "CR LF");
  }
}

}  // namespace
}  // namespace velmor
