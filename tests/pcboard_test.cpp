/*
 * Turns PCBoard files into fields of a SessionRecord and checks them, first from byte strings and
 * then from files on disk. The table tests pass one built record to a take function and compare
 * one field as text. The reader tests lay out a node in a temporary directory and mostly go
 * through read_drop_file_as, where the files lean on each other: PCBOARD.SYS gives the record
 * number, PCBOARD.DAT the path of USERS, and USERS the caller's record. Failures end in a
 * RunTimeFailure with number and location or in a ProgramExit, and leave their traces on screen,
 * log and clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/dropfiles/drop_file_readers.h"
#include "kit/dropfiles/pcboard_records.h"
#include "kit/kit.h"
#include "platform/fake_platform.h"
#include "pure/exit_and_failure.h"
#include "support/pcboard_bytes.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

// A field of the session record rendered as text, so that one table holds every kind of field.
using Getter = std::function<std::string(const SessionRecord&)>;
// Builds a Getter from a pointer to member, so a table row can name its field as field(&S::city).
template <typename T>
Getter field(T SessionRecord::*member) {
  // The pointer is captured by value, so the Getter outlives this call. The branches are chosen at
  // compile time, because std::to_string does not accept a string; a bool gets its own branch to
  // read as on or off instead of 1 or 0.
  return [member](const SessionRecord& s) {
    if constexpr (std::is_same_v<T, std::string>)
      return s.*member;
    else if constexpr (std::is_same_v<T, bool>)
      return std::string(s.*member ? "on" : "off");
    else
      return std::to_string(s.*member);
  };
}
using S = SessionRecord;

struct RecordCase {
  const char* name;
  std::string bytes;
  DropKind kind;
  Getter get;
  std::string expected;
};

// The same PCBOARD.SYS layout is read for two kinds of drop file. For users_sys the user name and
// language are left out, as the rows ending in not_for_kind_2 show.
class PcboardSysTable : public ::testing::TestWithParam<RecordCase> {};

// The raw bytes are kept whole beside the fields, also in the rows where a missing speed stops the
// fields from being taken.
TEST_P(PcboardSysTable, Field) {
  const auto& c = GetParam();
  SessionRecord s;
  take_pcboard_sys(s, c.bytes, c.kind);
  EXPECT_EQ(c.get(s), c.expected);
  EXPECT_EQ(s.pcboard_sys_record, c.bytes);
}

namespace p = pcboard_sys_field;
// A flag is on for "-1"; " 0", blanks and "1-" are off. The node number is one unsigned byte, so a
// blank gives 32 and \xC8 gives 200, while com_port is a digit character and a blank gives 0. The
// allowance is a signed count of K: 100 * 1024 = 102400, and -1 gives -1024. Zero bytes padding a
// text are cut off like blanks. The last two rows have no connect speed, so the "-1" in
// local_display is not taken and the flag stays off.
INSTANTIATE_TEST_SUITE_P(
    Records, PcboardSysTable,
    ::testing::Values(
        RecordCase{"flag_minus_one_is_on", pcboard_sys({{p::local_display, "-1"}}), DropKind::pcboard_sys,
                   field(&S::local_display), "on"},
        RecordCase{"flag_blank_zero_is_off", pcboard_sys({{p::printer_flag, " 0"}}), DropKind::pcboard_sys,
                   field(&S::printer_flag), "off"},
        RecordCase{"flag_blanks_are_off", pcboard_sys({{p::page_bell_flag, "  "}}), DropKind::pcboard_sys,
                   field(&S::page_bell_flag), "off"},
        RecordCase{"flag_reversed_is_off", pcboard_sys({{p::caller_alarm_flag, "1-"}}), DropKind::pcboard_sys,
                   field(&S::caller_alarm_flag), "off"},
        RecordCase{"error_corrected", pcboard_sys({{p::error_corrected, "-1"}}), DropKind::users_sys,
                   field(&S::error_corrected), "on"},
        RecordCase{"node_byte_blank_is_32", pcboard_sys({}), DropKind::pcboard_sys, field(&S::node_number), "32"},
        RecordCase{"node_byte_200", pcboard_sys({{p::node_number, "\xC8"}}), DropKind::pcboard_sys,
                   field(&S::node_number), "200"},
        RecordCase{"local_any_case", pcboard_sys({{p::connect_speed, "Local"}}), DropKind::pcboard_sys,
                   field(&S::connect_speed), "LOCAL"},
        RecordCase{"speed_trimmed", pcboard_sys({{p::connect_speed, " 9600"}}), DropKind::users_sys,
                   field(&S::connect_speed), "9600"},
        RecordCase{"sysop_flag_blank_is_empty", pcboard_sys({}), DropKind::pcboard_sys, field(&S::sysop_flag), ""},
        RecordCase{"sysop_flag_exit", pcboard_sys({{p::sysop_flag, "X"}}), DropKind::pcboard_sys, field(&S::sysop_flag),
                   "X"},
        RecordCase{"graphics_yes", pcboard_sys({{p::graphics, "Y"}}), DropKind::pcboard_sys, field(&S::colour_flag),
                   "on"},
        RecordCase{"graphics_small_y_is_no", pcboard_sys({{p::graphics, "y"}}), DropKind::pcboard_sys,
                   field(&S::graphics_text), "N"},
        RecordCase{"chat_status_as_stored", pcboard_sys({{p::node_chat_status, "U"}}), DropKind::pcboard_sys,
                   field(&S::node_chat_status), "U"},
        RecordCase{"record_number", pcboard_sys({{p::user_record_number, le16(300)}}), DropKind::pcboard_sys,
                   field(&S::user_record_number), "300"},
        RecordCase{"first_name_trimmed", pcboard_sys({{p::first_name, " JOHN"}}), DropKind::users_sys,
                   field(&S::first_name), "JOHN"},
        RecordCase{"login_minute", pcboard_sys({{p::login_minute, le16(649)}}), DropKind::pcboard_sys,
                   field(&S::login_minute), "649"},
        RecordCase{"login_time_as_stored", pcboard_sys({{p::login_time_text, "10:49"}}), DropKind::pcboard_sys,
                   field(&S::login_time_text), "10:49"},
        RecordCase{"allowance_in_bytes", pcboard_sys({{p::download_allowance_k, le16(100)}}), DropKind::pcboard_sys,
                   field(&S::download_allowance_bytes), "102400"},
        RecordCase{"allowance_negative", pcboard_sys({{p::download_allowance_k, le16(-1)}}), DropKind::pcboard_sys,
                   field(&S::download_allowance_bytes), "-1024"},
        RecordCase{"language_kind_1", pcboard_sys({{p::language, ".ENG"}}), DropKind::pcboard_sys, field(&S::language),
                   ".ENG"},
        RecordCase{"language_not_for_kind_2", pcboard_sys({{p::language, ".ENG"}}), DropKind::users_sys,
                   field(&S::language), ""},
        RecordCase{"user_name_kind_1", pcboard_sys({{p::user_name, "JOHN SMITH"}}), DropKind::pcboard_sys,
                   field(&S::user_name), "JOHN SMITH"},
        RecordCase{"user_name_not_for_kind_2", pcboard_sys({{p::user_name, "JOHN SMITH"}}), DropKind::users_sys,
                   field(&S::user_name), ""},
        RecordCase{"minutes_left", pcboard_sys({{p::minutes_left, le16(45)}}), DropKind::pcboard_sys,
                   field(&S::minutes_left_at_start), "45"},
        RecordCase{"com_port_digit", pcboard_sys({{p::com_port, "2"}}), DropKind::pcboard_sys, field(&S::com_port),
                   "2"},
        RecordCase{"com_port_blank", pcboard_sys({}), DropKind::pcboard_sys, field(&S::com_port), "0"},
        RecordCase{"zero_padded_name", pcboard_sys({{p::user_name, std::string("JOHN SMITH\0\0\0", 13)}}),
                   DropKind::pcboard_sys, field(&S::user_name), "JOHN SMITH"},
        RecordCase{"zero_padded_first_name", pcboard_sys({{p::first_name, std::string("JOHN\0\0", 6)}}),
                   DropKind::users_sys, field(&S::first_name), "JOHN"},
        RecordCase{"zero_padded_speed", pcboard_sys({{p::connect_speed, std::string("9600\0", 5)}}),
                   DropKind::pcboard_sys, field(&S::connect_speed), "9600"},
        RecordCase{"zero_sysop_flag_is_empty", pcboard_sys({{p::sysop_flag, std::string(1, '\0')}}),
                   DropKind::pcboard_sys, field(&S::sysop_flag), ""},
        RecordCase{"zero_speed_takes_nothing_else", record(p::record_size, '\0', {{p::local_display, "-1"}}),
                   DropKind::pcboard_sys, field(&S::local_display), "off"},
        RecordCase{"blank_speed_takes_nothing_else", record(p::record_size, ' ', {{p::local_display, "-1"}}),
                   DropKind::pcboard_sys, field(&S::local_display), "off"}),
    [](const ::testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

// Rows for the 400-byte record of the USERS file. The kind matters here as well: the city is
// skipped for users_sys, while the dates are taken for both kinds.
class UsersRecordTable : public ::testing::TestWithParam<RecordCase> {};

TEST_P(UsersRecordTable, Field) {
  const auto& c = GetParam();
  SessionRecord s;
  take_users_record(s, c.bytes, c.kind);
  EXPECT_EQ(c.get(s), c.expected);
}

namespace u = users_field;
// Built by count, because a string made from a literal would end at its first zero byte.
const std::string zero_users_record(u::record_size, '\0');
// Only the last date on is turned around, from 951221 to 12-21-95, and blanks there leave just the
// two dashes; the scan and expiration dates stay as stored. The security level is an unsigned
// byte, so \xFF is 255. The comment keeps its blanks, 3 characters plus 27 making 30, and zero
// bytes are not stripped from texts as they are in PCBOARD.SYS.
INSTANTIATE_TEST_SUITE_P(
    Records, UsersRecordTable,
    ::testing::Values(RecordCase{"city_trimmed", record(400, ' ', {{u::city, "SPRINGFIELD"}}), DropKind::pcboard_sys,
                                 field(&S::city), "SPRINGFIELD"},
                      RecordCase{"city_not_for_kind_2", record(400, ' ', {{u::city, "SPRINGFIELD"}}),
                                 DropKind::users_sys, field(&S::city), ""},
                      RecordCase{"last_date_turned_around", record(400, ' ', {{u::last_date_on, "951221"}}),
                                 DropKind::users_sys, field(&S::last_date_on), "12-21-95"},
                      RecordCase{"last_date_blank", record(400, ' ', {}), DropKind::pcboard_sys,
                                 field(&S::last_date_on), "--"},
                      RecordCase{"zero_bytes_stay_in_texts", zero_users_record, DropKind::pcboard_sys,
                                 field(&S::home_phone), std::string(13, '\0')},
                      RecordCase{"comment_keeps_blanks", record(400, ' ', {{u::user_comment, " HI"}}),
                                 DropKind::pcboard_sys, field(&S::user_comment), " HI" + std::string(27, ' ')},
                      RecordCase{"security_byte", record(400, ' ', {{u::security_level, "\xFF"}}),
                                 DropKind::pcboard_sys, field(&S::security_level), "255"},
                      RecordCase{"times_on", record(400, ' ', {{u::times_on, le16(1234)}}), DropKind::pcboard_sys,
                                 field(&S::times_on), "1234"},
                      RecordCase{"scan_date_both_kinds", record(400, ' ', {{u::last_scan_date, "951220"}}),
                                 DropKind::users_sys, field(&S::last_scan_date), "951220"},
                      RecordCase{"expiration_both_kinds", record(400, ' ', {{u::expiration_date, "991231"}}),
                                 DropKind::users_sys, field(&S::expiration_date), "991231"}),
    [](const ::testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

// Rows for the USERS.SYS record, whose numbers are wider than those of USERS: the security level
// is 16 bits here, so 300 fits.
class UsersSysTable : public ::testing::TestWithParam<RecordCase> {};

TEST_P(UsersSysTable, Field) {
  const auto& c = GetParam();
  SessionRecord s;
  // Set beforehand so that the rows can tell three outcomes apart: an alias left alone (BEFORE),
  // one read from the record (ZORRO) and one emptied by the alias switch.
  s.alias_name = "BEFORE";
  take_users_sys(s, c.bytes);
  EXPECT_EQ(c.get(s), c.expected);
  EXPECT_EQ(s.users_sys_record, c.bytes);
}

namespace us = users_sys_field;
const std::string v1400 = le16(1400);
const std::string v1500 = le16(1500);
// A zero byte inside a text becomes a blank, so "ROME\0NY" reads "ROME NY", while padding at the
// end is dropped. The expert field is a number, not a letter: byte 1 means Y, and the character
// 'Y' gives N. The 258-byte record ends before the alias, so that field is not touched; with 285
// bytes and version 1500 the alias is taken, unless the switch is "0", which empties it.
INSTANTIATE_TEST_SUITE_P(
    Records, UsersSysTable,
    ::testing::Values(
        RecordCase{"zero_padded_text", users_sys(258, {{us::user_name, "JOHN SMITH"}}), DropKind::users_sys,
                   field(&S::user_name), "JOHN SMITH"},
        RecordCase{"characters_after_the_zero", users_sys(258, {{us::city, std::string("ROME\0NY", 7)}}),
                   DropKind::users_sys, field(&S::city), "ROME NY"},
        RecordCase{"blank_padded_text", users_sys(258, {{us::home_phone, "555-0100      "}}), DropKind::users_sys,
                   field(&S::home_phone), "555-0100"},
        RecordCase{"expert_byte_one", users_sys(258, {{us::expert, "\x01"}}), DropKind::users_sys,
                   field(&S::expert_mode), "Y"},
        RecordCase{"expert_byte_other", users_sys(258, {{us::expert, "Y"}}), DropKind::users_sys,
                   field(&S::expert_mode), "N"},
        RecordCase{"security_int16", users_sys(258, {{us::security_level, le16(300)}}), DropKind::users_sys,
                   field(&S::security_level), "300"},
        RecordCase{"daily_bytes_int32", users_sys(258, {{us::daily_download_bytes, le32(123456789)}}),
                   DropKind::users_sys, field(&S::daily_download_bytes), "123456789"},
        RecordCase{"negative_int32", users_sys(258, {{us::messages_left, le32(-2)}}), DropKind::users_sys,
                   field(&S::messages_left), "-2"},
        RecordCase{"minutes_today", users_sys(258, {{us::minutes_today, le16(20)}}), DropKind::users_sys,
                   field(&S::previous_minutes_today), "20"},
        RecordCase{"delete_byte", users_sys(258, {{us::delete_flag, "\x01"}}), DropKind::users_sys,
                   field(&S::delete_flag), "1"},
        RecordCase{"version", users_sys(258, {{us::version, v1400}}), DropKind::users_sys, field(&S::users_sys_version),
                   "1400"},
        RecordCase{"short_record_keeps_alias", users_sys(258, {{us::version, v1400}}), DropKind::users_sys,
                   field(&S::alias_name), "BEFORE"},
        RecordCase{"version_1500_alias", users_sys(285, {{us::version, v1500}, {us::alias_name, "ZORRO"}}),
                   DropKind::users_sys, field(&S::alias_name), "ZORRO"},
        RecordCase{"alias_switch_zero",
                   users_sys(285, {{us::version, v1500}, {us::alias_switch, "0"}, {us::alias_name, "ZORRO"}}),
                   DropKind::users_sys, field(&S::alias_name), ""}),
    [](const ::testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

// The fixed size in the header counts from 218 up, and the whole record is then 40 bytes more: 218
// gives 258, 245 gives 285 and 400 gives 440, whatever the version. Smaller values, such as 0, 3
// and 217, are ignored and the version decides: 285 bytes from 1500 on, otherwise 258. The field
// is unsigned, so 0xFFFF gives 65575 and not a negative size.
TEST(UsersSys, RecordSizeFromTheHeaderElseFromTheVersion) {
  struct Case {
    int version;
    int fixed_size;  // at offset 6
    size_t size;
  };
  for (const Case c :
       {Case{1499, 0, 258}, Case{1500, 0, 285}, Case{-1, 0, 258}, Case{1530, 218, 258}, Case{1400, 245, 285},
        Case{1500, 400, 440}, Case{1500, 217, 285}, Case{1400, 3, 258}, Case{1400, 0xFFFF, 40 + 0xFFFF}}) {
    // Forty bytes are enough to work out the size, so a reader can ask for it before it has the
    // rest of the record.
    const std::string header =
        users_sys(40, {{us::version, le16(c.version)}, {us::fixed_record_size, le16(c.fixed_size)}});
    EXPECT_EQ(users_sys_record_size(header), c.size) << c.version << " " << c.fixed_size;
  }
}

struct DatCase {
  const char* name;
  std::string line78;
  std::string sysop_flag_before;
  std::string sysop_flag_after;
};

class PcboardDatTable : public ::testing::TestWithParam<DatCase> {};

// 119 lines are the fewest accepted. The 55 is the location that a failure would carry; no row
// here fails.
TEST_P(PcboardDatTable, ExitToDos) {
  const auto& c = GetParam();
  SessionRecord s;
  s.sysop_flag = c.sysop_flag_before;
  take_pcboard_dat(s, pcboard_dat_lines(119, c.line78), 55);
  EXPECT_EQ(s.users_file_path, "C:\\PCB\\MAIN\\USERS");
  EXPECT_EQ(s.sysop_flag, c.sysop_flag_after);
}

// The value has to be exactly -1 once blanks are trimmed: -1.5 is not rounded or cut to it. A
// sysop flag that already says something, such as N, wins over the file; an empty or blank one
// gives way to X.
INSTANTIATE_TEST_SUITE_P(Lines, PcboardDatTable,
                         ::testing::Values(DatCase{"exit_when_empty", "-1", "", "X"},
                                           DatCase{"exit_when_blank", " -1 ", " ", "X"},
                                           DatCase{"next_caller_stays", "-1", "N", "N"},
                                           DatCase{"zero_no_exit", "0", "", ""},
                                           DatCase{"minus_one_point_five_no_exit", "-1.5", "", ""}),
                         [](const ::testing::TestParamInfo<DatCase>& i) { return std::string(i.param.name); });

// One line short of 119. The location given by the caller comes back in the failure, so the step
// that failed can be named. FAIL inside the try catches the case of no exception at all.
TEST(PcboardDat, FewerThan119LinesIsInputPastEnd) {
  SessionRecord s;
  try {
    take_pcboard_dat(s, pcboard_dat_lines(118, "0"), 55);
    FAIL() << "no failure";
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, 62);
    EXPECT_EQ(f.location, 55);
  }
}

// --- the readers on files: a PCBoard node as a Linux BBS lays it out, in lower case ---

struct PcboardNode {
  // A temporary directory stands in for drive C, and a fresh node is built for each case so that
  // files, log and clock start out empty. The members depend on their order: kit is initialised
  // from os.
  TempDir dir;
  FakePlatform os;
  Kit kit{os};

  // Maps the DOS drive onto the directory, so C:\PCB\NODE1\PCBOARD.SYS is looked for under
  // pcb/node1 in it.
  PcboardNode() { os.environment["VELMOR_DRIVE_C"] = dir.path.string(); }

  // Record numbers start at 1. The records before the wanted one are filled with x, so reading the
  // wrong one gives no sensible city: number 3 puts 2 * 400 = 800 bytes in front, and the file is
  // 1200 bytes long.
  void write_users(int record_number, const std::string& city) {
    // \x6E is 110, the security level the reader test expects.
    const std::string caller =
        record(400, ' ', {{u::city, city}, {u::security_level, "\x6E"}, {u::last_date_on, "951221"}});
    dir.write("pcb/main/users", std::string(static_cast<size_t>(record_number - 1) * 400, 'x') + caller);
  }
  void write_pcboard_dat(const char* line_end = "\n") {
    dir.write("pcb/node1/pcboard.dat", lines_text(pcboard_dat_lines(119, "0"), line_end));
  }
};

// Runs a reader that is expected to fail and returns its failure, so that the test can check
// number and location in its own body.
template <typename Read>
RunTimeFailure failure_of(Read read) {
  try {
    read();
  } catch (const RunTimeFailure& f) {
    return f;
  }
  // FAIL would return without a value, which a function with a result cannot do. ADD_FAILURE marks
  // the test as failed and lets the default failure below be returned.
  ADD_FAILURE() << "no failure";
  return {};
}

TEST(PcboardSysReader, ReadsALowerCaseNodeThroughTheUpperCasePath) {
  PcboardNode node;
  node.dir.write("pcb/node1/pcboard.sys",
                 pcboard_sys({{p::user_name, "JOHN SMITH"}, {p::user_record_number, le16(3)}}));
  node.write_pcboard_dat("\n");
  node.write_users(3, "SPRINGFIELD");
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\PCBOARD.SYS";
  read_drop_file_as(node.kit, DropKind::pcboard_sys);
  const SessionRecord& s = node.kit.session;
  EXPECT_EQ(s.drop_file_kind, DropKind::pcboard_sys);
  EXPECT_EQ(s.user_name, "JOHN SMITH");
  EXPECT_EQ(s.users_file_path, "C:\\PCB\\MAIN\\USERS");
  EXPECT_EQ(s.city, "SPRINGFIELD");
  EXPECT_EQ(s.security_level, 110);
  EXPECT_EQ(s.last_date_on, "12-21-95");
  EXPECT_EQ(s.pcboard_sys_record.size(), 128u);
  EXPECT_EQ(s.users_record.size(), 400u);
}

// The word LOCAL is put in capitals on the way through the whole reader, not just in the single
// step. The PCBOARD.DAT of this node has CR LF line ends, unlike the one in the test before.
TEST(PcboardSysReader, LocalInTheSpeedFieldGivesLocal) {
  PcboardNode node;
  node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::connect_speed, "Local"}, {p::user_record_number, le16(1)}}));
  node.write_pcboard_dat("\r\n");
  node.write_users(1, "ROME");
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\PCBOARD.SYS";
  read_drop_file_as(node.kit, DropKind::pcboard_sys);
  EXPECT_EQ(node.kit.session.connect_speed, "LOCAL");
}

// A record of 128 blanks has no connect speed, and the reader ends before it needs PCBOARD.DAT,
// which is not written here. The one trace is a line in the sysop's log: no beep, nothing on row
// 19 where the message for a missing file stands, and a clock still at 0 because nothing waited.
TEST(PcboardSysReader, BlankSpeedEndsAtOnceWithoutAWord) {
  PcboardNode node;
  node.dir.write("pcb/node1/pcboard.sys", record(128, ' ', {}));
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\PCBOARD.SYS";
  try {
    read_drop_file_as(node.kit, DropKind::pcboard_sys);
    FAIL() << "the reader returned";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, exit_failed);  // a refusal to serve, said in the sysop's logs
  }
  EXPECT_EQ(node.os.sysop_log,
            std::vector<std::string>{"C:\\PCB\\NODE1\\PCBOARD.SYS names no connect speed: not serving"});
  EXPECT_EQ(node.os.beeps, 0);
  EXPECT_EQ(screen_row_text(node.os.screen(), 19), std::string(80, ' '));
  EXPECT_EQ(node.os.clock_ms, 0);
}

// The message is for the person at the local screen, so it beeps there and waits about three
// seconds before the failure is thrown: 54 ticks make 2967 ms. It starts in column 20 of row 19,
// in light red on black (0x0C).
TEST(PcboardSysReader, MissingFileShowsTheMessageAndFailsWith53) {
  PcboardNode node;
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\PCBOARD.SYS";
  const RunTimeFailure f = failure_of([&] { read_drop_file_as(node.kit, DropKind::pcboard_sys); });
  EXPECT_EQ(f.number, 53);
  EXPECT_EQ(f.location, 50);
  EXPECT_EQ(node.os.beeps, 1);
  EXPECT_EQ(screen_row_text(node.os.screen(), 19).substr(19, 27), "Error reading System File!!");
  EXPECT_EQ(cell_at(node.os.screen(), 19, 20).attr, 0x0C);
  EXPECT_EQ(node.os.clock_ms, 2967);  // 3 x 18 ticks of 18.2 a second
}

// The key comes at 1000 ms and ends the wait there instead of at 2967. The failure still follows,
// and the location is the one passed to check_drop_file.
TEST(PcboardSysReader, ALocalKeyCutsTheMessageShort) {
  PcboardNode node;
  node.os.sysop_presses(1000, Key::character(' '));
  const RunTimeFailure f = failure_of([&] { check_drop_file(node.kit, "C:\\NOWHERE\\DOOR.SYS", 30); });
  EXPECT_EQ(f.location, 30);
  EXPECT_EQ(node.os.clock_ms, 1000);
}

// Opening the USERS file for reading creates it when it is missing, under the spelling in
// PCBOARD.DAT, and asking an empty file for record 2 then fails with 63. Nothing may be written
// into it on the way.
TEST(PcboardSysReader, MissingUsersFileIsCreatedEmptyAndHoldsNoRecord) {
  PcboardNode node;
  node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::user_record_number, le16(2)}}));
  node.write_pcboard_dat();
  // Makes the directory exist, so that the file itself is the one thing missing.
  node.dir.write("pcb/main/.keep", "");
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\PCBOARD.SYS";
  const RunTimeFailure f = failure_of([&] { read_drop_file_as(node.kit, DropKind::pcboard_sys); });
  EXPECT_EQ(f.number, 63);
  EXPECT_EQ(f.location, 56);
  EXPECT_EQ(node.dir.read("pcb/main/USERS"), "");  // reading creates, never extends
}

// The location tells which step failed: 55 for PCBOARD.DAT, 56 for the record in USERS. Zero,
// negative and too large record numbers all give 63.
TEST(PcboardSysReader, FailuresCarryTheirStep) {
  struct Case {
    const char* name;
    int record_number;
    bool pcboard_dat;
    int16_t number, location;
  };
  for (const Case c : {Case{"no_pcboard_dat", 1, false, 53, 55}, Case{"record_zero", 0, true, 63, 56},
                       Case{"record_negative", -3, true, 63, 56}, Case{"record_past_the_end", 3, true, 63, 56},
                       Case{"record_far_past_the_end", 30000, true, 63, 56}}) {
    PcboardNode node;
    node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::user_record_number, le16(c.record_number)}}));
    if (c.pcboard_dat) node.write_pcboard_dat();
    node.write_users(2, "SPRINGFIELD");  // two records
    node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\PCBOARD.SYS";
    const RunTimeFailure f = failure_of([&] { read_drop_file_as(node.kit, DropKind::pcboard_sys); });
    EXPECT_EQ(f.number, c.number) << c.name;
    EXPECT_EQ(f.location, c.location) << c.name;
    // Two records of 400 bytes before and after: asking for record 30000 must not stretch the file
    // to reach it.
    EXPECT_EQ(node.dir.read("pcb/main/users").size(), 800u) << c.name;
  }
}

// When USERS.SYS is the drop file, PCBOARD.SYS is still read for the record number, but the name
// in it gives way to the one in USERS.SYS. USERS still supplies the last date on.
TEST(UsersSysReader, Version1500ReadsThe285ByteRecord) {
  PcboardNode node;
  node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::user_name, "NOT USED"}, {p::user_record_number, le16(1)}}));
  node.write_pcboard_dat("\r\n");
  node.write_users(1, "SPRINGFIELD");
  node.dir.write("pcb/node1/users.sys",
                 users_sys(285, {{us::version, v1500}, {us::user_name, "JOHN SMITH"}, {us::alias_name, "ZORRO"}}));
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\USERS.SYS";
  read_drop_file_as(node.kit, DropKind::users_sys);
  const SessionRecord& s = node.kit.session;
  EXPECT_EQ(s.drop_file_kind, DropKind::users_sys);
  EXPECT_EQ(s.user_name, "JOHN SMITH");
  EXPECT_EQ(s.alias_name, "ZORRO");
  EXPECT_EQ(s.users_sys_record.size(), 285u);
  EXPECT_EQ(s.last_date_on, "12-21-95");
  EXPECT_EQ(s.city, "");  // USERS.SYS gives the city, and it is empty there
}

// The file on disk has 285 bytes, but version 1499 makes 258 of them the record, so the alias
// stored behind them is not picked up.
TEST(UsersSysReader, OlderVersionReadsThe258ByteRecord) {
  PcboardNode node;
  node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::user_record_number, le16(1)}}));
  node.write_pcboard_dat();
  node.write_users(1, "SPRINGFIELD");
  node.dir.write("pcb/node1/users.sys", users_sys(285, {{us::version, le16(1499)}, {us::alias_name, "ZORRO"}}));
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\USERS.SYS";
  read_drop_file_as(node.kit, DropKind::users_sys);
  EXPECT_EQ(node.kit.session.users_sys_record.size(), 258u);
  EXPECT_EQ(node.kit.session.alias_name, "");
}

// Synchronet's USERS.SYS: version 1530, but the header's record size is 218, so 258 bytes in all.
TEST(UsersSysReader, TheHeadersRecordSizeWinsOverTheVersion) {
  PcboardNode node;
  node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::user_record_number, le16(1)}}));
  node.write_pcboard_dat();
  node.write_users(1, "SPRINGFIELD");
  node.dir.write("pcb/node1/users.sys", users_sys(258, {{us::version, le16(1530)},
                                                        {us::fixed_record_size, le16(218)},
                                                        {us::user_name, "JOHN SMITH"},
                                                        {us::messages_left, le32(17)}}));
  node.kit.session.alias_name = "FROM BEFORE";
  node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\USERS.SYS";
  read_drop_file_as(node.kit, DropKind::users_sys);
  const SessionRecord& s = node.kit.session;
  EXPECT_EQ(s.users_sys_record.size(), 258u);
  EXPECT_EQ(s.users_sys_version, 1530);
  EXPECT_EQ(s.user_name, "JOHN SMITH");
  EXPECT_EQ(s.messages_left, 17);
  EXPECT_EQ(s.alias_name, "FROM BEFORE");  // a 258-byte record has no alias
}

// The configured spelling names the node's own files; a stale copy in capitals beside each (from a
// DOS run, or another door) is not read.
TEST(PcboardReaders, FilesBesideALowerCaseDropFileAreTheLowerCaseOnes) {
  for (const char* drop_file : {"C:\\pcb\\node1\\users.sys", "C:\\pcb\\node1\\pcboard.sys"}) {
    PcboardNode node;
    node.dir.write("pcb/node1/PCBOARD.SYS", pcboard_sys({{p::first_name, "STALE"}, {p::user_record_number, le16(1)}}));
    node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::first_name, "FRESH"}, {p::user_record_number, le16(1)}}));
    std::vector<std::string> stale_dat = pcboard_dat_lines(119, "-1");
    stale_dat[28] = "C:\\STALE\\USERS";
    node.dir.write("pcb/node1/PCBOARD.DAT", lines_text(stale_dat, "\r\n"));
    node.write_pcboard_dat();
    node.write_users(1, "SPRINGFIELD");
    node.dir.write("pcb/node1/USERS.SYS", users_sys(258, {{us::user_name, "STALE CALLER"}}));
    node.dir.write("pcb/node1/users.sys", users_sys(258, {{us::user_name, "FRESH CALLER"}}));
    node.kit.session.drop_file_path = drop_file;
    if (std::string(drop_file).ends_with("users.sys"))
      read_drop_file_as(node.kit, DropKind::users_sys);
    else
      read_drop_file_as(node.kit, DropKind::pcboard_sys);
    const SessionRecord& s = node.kit.session;
    EXPECT_EQ(s.first_name, "FRESH") << drop_file;
    EXPECT_EQ(s.users_file_path, "C:\\PCB\\MAIN\\USERS") << drop_file;
    EXPECT_EQ(s.sysop_flag, "") << drop_file;  // the stale PCBOARD.DAT would ask for an exit to DOS
    if (s.drop_file_kind == DropKind::users_sys) {
      EXPECT_EQ(s.user_name, "FRESH CALLER");
    }
  }
}

// A PCBOARD.SYS cut short, of either kind, is reported as one: not as a bad record number of USERS.
TEST(PcboardReaders, ShortPcboardSysEndsAfterItsMessage) {
  for (const char* drop_file : {"C:\\PCB\\NODE1\\USERS.SYS", "C:\\PCB\\NODE1\\PCBOARD.SYS"}) {
    // 127 is a single byte too few for the record of 128, and 60 is cut off in the middle.
    for (const size_t length : {size_t{127}, size_t{60}}) {
      PcboardNode node;
      node.dir.write("pcb/node1/pcboard.sys", pcboard_sys({{p::user_record_number, le16(1)}}).substr(0, length));
      node.write_pcboard_dat();
      node.write_users(1, "SPRINGFIELD");
      node.kit.session.drop_file_path = drop_file;
      try {
        if (std::string(drop_file).ends_with("USERS.SYS"))
          read_drop_file_as(node.kit, DropKind::users_sys);
        else
          read_drop_file_as(node.kit, DropKind::pcboard_sys);
        ADD_FAILURE() << "the reader returned";
      } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, exit_failed);
      }
      // ASSERT stops the test here, because the next line would read past the end of an empty log.
      ASSERT_EQ(node.os.sysop_log.size(), 1u);
      EXPECT_NE(node.os.sysop_log[0].find("is shorter than a PCBOARD.SYS record: not serving"), std::string::npos);
      EXPECT_EQ(node.os.beeps, 1) << drop_file << " " << length;
      EXPECT_EQ(screen_row_text(node.os.screen(), 1).substr(0, 25), "Error reading PCBOARD.SYS") << drop_file;
      EXPECT_EQ(node.os.clock_ms, 3956);  // 4 x 18 ticks
      EXPECT_FALSE(node.dir.exists("pcb/node1/USERS.SYS"));
      // The short file is left as it was and not filled up to 128 bytes.
      EXPECT_EQ(node.dir.read("pcb/node1/pcboard.sys").size(), length);
    }
  }
}

TEST(PcboardDatReader, PcbdatNamesTheFileUnlessEmpty) {
  for (const bool empty : {true, false}) {
    PcboardNode node;
    // read_pcboard_dat is called directly, so the drop file's kind and path are set by hand here.
    node.kit.session.drop_file_kind = DropKind::pcboard_sys;
    node.kit.session.drop_file_path = "C:\\PCB\\NODE1\\PCBOARD.SYS";
    node.write_pcboard_dat();
    node.dir.write("elsewhere/pcb.dat", lines_text(pcboard_dat_lines(119, "-1"), "\r\n"));
    node.os.environment["PCBDAT"] = empty ? "" : "C:\\ELSEWHERE\\PCB.DAT";
    read_pcboard_dat(node.kit, DropKind::pcboard_sys);
    EXPECT_EQ(node.kit.session.sysop_flag, empty ? "" : "X") << (empty ? "PCBDAT empty" : "PCBDAT set");
  }
}

}  // namespace
}  // namespace velmor
