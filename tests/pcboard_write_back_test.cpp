/*
 * Checks how a session record is put back into PCBoard's fixed-width records, first in memory and
 * then on files. The parameterised tests change one session value, call a put function and compare
 * the raw bytes of one field. The file tests build a WriteBackNode, which lays out a small BBS
 * directory, reads it into a Kit and keeps a copy of the bytes; they then change the session, call
 * write_back_drop_file and compare the files with that copy. Expected failures are told apart by
 * their number and by the location passed along with each put or file step.
 */
#include "kit/dropfiles/pcboard_write_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/dropfiles/drop_file_readers.h"
#include "kit/dropfiles/pcboard_records.h"
#include "kit/dropfiles/session_time.h"
#include "kit/dropfiles/write_back.h"
#include "kit/kit.h"
#include "kit/session/sysop_keys.h"
#include "platform/fake_platform.h"
#include "pure/exit_and_failure.h"
#include "support/drop_kind_print.h"
#include "support/pcboard_bytes.h"
#include "support/temp_dir.h"

namespace velmor {
namespace {

namespace p = pcboard_sys_field;
namespace u = users_field;
namespace us = users_sys_field;

// --- the put functions on their own ---

using Change = std::function<void(SessionRecord&)>;

// One row of a put test: change is applied to a prepared session, and expected holds the raw bytes
// the field must then have. The bytes cover the whole field width, so padding and low-byte-first
// numbers are written out in full.
struct PutCase {
  const char* name;
  Change change;
  Field field;
  std::string expected;
};

std::string case_name(const ::testing::TestParamInfo<PutCase>& i) { return i.param.name; }
// googletest finds this by name when it describes a parameter. Without it a failing case would be
// shown as a dump of the struct's bytes, since it has no stream operator.
void PrintTo(const PutCase& c, std::ostream* os) { *os << c.name; }

class PutPcboardSys : public ::testing::TestWithParam<PutCase> {};

TEST_P(PutPcboardSys, Field) {
  const auto& c = GetParam();
  SessionRecord s;
  s.pcboard_sys_record = pcboard_sys({{p::language, " ENG"}});
  // The change runs before the put call because some cases set drop_file_kind themselves, and that
  // kind is passed on as the second argument. The record starts with \" ENG\" as its language, so
  // a put that leaves the field alone can be told from one that writes it.
  c.change(s);
  put_pcboard_sys_fields(s, s.drop_file_kind);
  EXPECT_EQ(field_text(s.pcboard_sys_record, c.field), c.expected);
}

// Numbers are stored in two bytes, and the allowance goes from bytes to whole K: 102399 / 1024 is
// 99.99, which must give 99 and not 100, while -1024 must give -1, stored as FF FF. The 300
// minutes need both bytes (2C 01), so a one-byte write would show.
INSTANTIATE_TEST_SUITE_P(
    Fields, PutPcboardSys,
    ::testing::Values(
        PutCase{"flag_on", [](SessionRecord& s) { s.local_display = true; }, p::local_display, "-1"},
        PutCase{"flag_off", [](SessionRecord& s) { s.printer_flag = false; }, p::printer_flag, " 0"},
        PutCase{"sysop_flag_empty_is_a_blank", [](SessionRecord& s) { s.sysop_flag = ""; }, p::sysop_flag, " "},
        PutCase{"sysop_flag_exit", [](SessionRecord& s) { s.sysop_flag = "X"; }, p::sysop_flag, "X"},
        PutCase{"graphics_first_character", [](SessionRecord& s) { s.graphics_text = "YES"; }, p::graphics, "Y"},
        PutCase{"chat_status", [](SessionRecord& s) { s.node_chat_status = "U"; }, p::node_chat_status, "U"},
        PutCase{"allowance_fraction_dropped", [](SessionRecord& s) { s.download_allowance_bytes = 102399; },
                p::download_allowance_k, le16(99)},
        PutCase{"allowance_negative", [](SessionRecord& s) { s.download_allowance_bytes = -1024; },
                p::download_allowance_k, le16(-1)},
        PutCase{"minutes_used", [](SessionRecord& s) { s.minutes_used = 300; }, p::minutes_used, le16(300)},
        PutCase{"minutes_left", [](SessionRecord& s) { s.minutes_left = 45; }, p::minutes_left, le16(45)},
        PutCase{"language_trimmed_for_kind_1",
                [](SessionRecord& s) {
                  // For this kind the blanks at both ends go first and the field is then filled
                  // again on the right: \" EN \" becomes \"EN\" and then \"EN  \", four
                  // characters.
                  s.drop_file_kind = DropKind::pcboard_sys;
                  s.language = " EN ";
                },
                p::language, "EN  "},
        PutCase{"language_as_read_for_kind_2",
                [](SessionRecord& s) {
                  // Here the session's \"XXXX\" must not reach the record; the field keeps the \"
                  // ENG\" it was prepared with.
                  s.drop_file_kind = DropKind::users_sys;
                  s.language = "XXXX";
                },
                p::language, " ENG"}),
    case_name);

class PutUsers : public ::testing::TestWithParam<PutCase> {};

TEST_P(PutUsers, Field) {
  const auto& c = GetParam();
  SessionRecord s;
  // Filling the record with stars makes a missed or short write visible, since stars would be left
  // in the field where blanks or digits are expected.
  s.users_record = record(u::record_size, '*', {});
  c.change(s);
  put_users_fields(s, 57);
  EXPECT_EQ(field_text(s.users_record, c.field), c.expected);
}

// Text is cut or padded to the field's width: the 13 characters of data_phone keep \"217-555-0100
// \" and lose \"EXT 9\", and \"ROME\" gets 20 blanks to fill 24. Dates turn from month-day-year
// into year-month-day, so \"12-21-95\" is stored as \"951221\". Uploads keep their low 16 bits,
// 70000 - 65536 = 4464, unlike the one-byte values, which fail when they don't fit. The zero byte
// is built with a count because the literal \"\\0\" would give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Fields, PutUsers,
    ::testing::Values(
        PutCase{"text_padded", [](SessionRecord& s) { s.city = "ROME"; }, u::city, "ROME" + std::string(20, ' ')},
        PutCase{"text_cut", [](SessionRecord& s) { s.data_phone = "217-555-0100 EXT 9"; }, u::data_phone,
                "217-555-0100 "},
        PutCase{"empty_one_character_is_a_blank", [](SessionRecord& s) { s.expert_mode = ""; }, u::expert_mode, " "},
        PutCase{"last_date_turned_back", [](SessionRecord& s) { s.last_date_on = "12-21-95"; }, u::last_date_on,
                "951221"},
        PutCase{"security_255", [](SessionRecord& s) { s.security_level = 255; }, u::security_level, "\xFF"},
        PutCase{"security_0", [](SessionRecord& s) { s.security_level = 0; }, u::security_level, std::string(1, '\0')},
        PutCase{"uploads_low_16_bits", [](SessionRecord& s) { s.uploads = 70000; }, u::uploads, le16(70000 - 65536)},
        PutCase{"comment_keeps_its_blanks", [](SessionRecord& s) { s.user_comment = " HI"; }, u::user_comment,
                " HI" + std::string(27, ' ')},
        PutCase{"expiration", [](SessionRecord& s) { s.expiration_date = "991231"; }, u::expiration_date, "991231"}),
    case_name);

// With no record read beforehand, the put function has to make the 400 bytes itself. The first 25
// bytes, where node_users_record keeps the caller's name, are not among those it writes and stay
// zero, while an empty city is still written as 24 blanks.
TEST(PutUsers, AnEmptyRecordIsMadeFullSizeWithZeroBytes) {
  SessionRecord s;
  put_users_fields(s, 57);
  ASSERT_EQ(s.users_record.size(), 400u);
  EXPECT_EQ(s.users_record.substr(0, 25), std::string(25, '\0'));
  EXPECT_EQ(field_text(s.users_record, u::city), std::string(24, ' '));
}

// The range check has to come before the first field is stored. The city is changed as well, so a
// put that stored it and failed only later would leave \"ROME\" among the stars. The 57 handed in
// must come back as the failure's location.
TEST(PutUsers, AOneByteValueOutside0To255ChangesNothing) {
  struct Case {
    const char* name;
    Change change;
  };
  for (const Case& c : {Case{"security_256", [](SessionRecord& s) { s.security_level = 256; }},
                        Case{"security_negative", [](SessionRecord& s) { s.security_level = -1; }},
                        Case{"page_length_256", [](SessionRecord& s) { s.page_length = 256; }}}) {
    SessionRecord s;
    s.users_record = record(u::record_size, '*', {});
    s.city = "ROME";
    c.change(s);
    try {
      put_users_fields(s, 57);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const RunTimeFailure& f) {
      EXPECT_EQ(f.number, 6) << c.name;
      EXPECT_EQ(f.location, 57) << c.name;
    }
    EXPECT_EQ(s.users_record, record(u::record_size, '*', {})) << c.name;
  }
}

// The security level has two bytes here, so 300 is stored whole, though it would be refused in the
// one-byte field of the USERS record. The written flag and the time come from the put function
// itself and not from the session: 9 hours and 5 minutes give \"09:05 \", with a blank filling the
// sixth place. A protocol left empty becomes a blank.
TEST(PutUsersSys, FieldsAndTheOnesAlwaysSet) {
  SessionRecord s;
  s.users_sys_version = 1499;
  s.security_level = 300;
  s.messages_left = -2;
  s.total_upload_bytes = 123456789;
  s.alias_name = "ZORRO";
  put_users_sys_fields(s, LocalTime{1995, 12, 21, 9, 5, 30, 0}, 61);
  const std::string& r = s.users_sys_record;
  ASSERT_EQ(r.size(), 258u);  // no alias below version 1500
  EXPECT_EQ(field_text(r, us::written_flag), "\x01");
  EXPECT_EQ(field_text(r, us::last_time_on), "09:05 ");
  EXPECT_EQ(field_text(r, us::security_level), le16(300));
  EXPECT_EQ(field_text(r, us::messages_left), le32(-2));
  EXPECT_EQ(field_text(r, us::total_upload_bytes), le32(123456789));
  EXPECT_EQ(field_text(r, us::default_protocol), " ");
}

// --- the write-back on files: a PCBoard node laid out in lower case, read, then written back ---

const std::string alias_padded = "ZORRO" + std::string(21, '\0');  // zero-terminated, as PCBoard writes it

// The PCBOARD.SYS of the node: every written field already in the form the write-back gives it, and
// uninterpreted bytes between the fields.
std::string node_pcboard_sys() {
  // Writing this back unchanged must give the same bytes, so the values have to agree with the
  // session's own sums: login minute 600 is 10:00, and 649 - 600 = 49 minutes used. The language
  // has no blanks at its ends, as trimming for kind 1 would otherwise alter it. Record number 3
  // must match node_users_file, where two 400-byte records come first, and the 800 in caller().
  return pcboard_sys({{p::local_display, "-1"},
                      {p::printer_flag, " 0"},
                      {p::page_bell_flag, "-1"},
                      {p::caller_alarm_flag, " 0"},
                      {p::error_corrected, "-1"},
                      {p::graphics, "Y"},
                      {p::node_chat_status, "U"},
                      {Field{13, 5}, "\x01\x02\x03\x04\x05"},
                      {p::user_record_number, le16(3)},
                      {p::first_name, "JOHN"},
                      {p::login_minute, le16(600)},
                      {p::minutes_used, le16(49)},  // 10:00 to the fake clock's 10:49
                      {p::login_time_text, "10:00"},
                      {p::download_allowance_k, le16(100)},
                      {p::language, ".ENG"},
                      {p::user_name, "JOHN SMITH"},
                      {p::minutes_left, le16(45)},
                      {p::node_number, "\x01"},
                      {Field{112, 13}, "UNINTERPRETED"},
                      {p::com_port, "1"}});
}

// The caller's USERS record, agreeing with USERS.SYS where kind 2 takes a field from there.
std::string node_users_record() {
  // Security 6E is 110 and page length 17 is 23, the same values node_users_sys holds; change them
  // in both places. The last field lies outside the named ones and shows whether unknown bytes
  // survive. Its length is given explicitly because the text starts with a zero byte, where a
  // plain literal would end.
  return record(u::record_size, ' ',
                {{Field{0, 25}, "JOHN SMITH"},
                 {u::city, "SPRINGFIELD"},
                 {u::data_phone, "217-555-0100"},
                 {u::home_phone, "217-555-0199"},
                 {u::last_date_on, "951221"},
                 {u::expert_mode, "Y"},
                 {u::default_protocol, "Z"},
                 {u::last_scan_date, "951220"},
                 {u::security_level, "\x6E"},
                 {u::times_on, le16(42)},
                 {u::page_length, "\x17"},
                 {u::uploads, le16(7)},
                 {u::downloads, le16(12)},
                 {u::user_comment, "HI THERE"},
                 {u::expiration_date, "991231"},
                 {Field{300, 4}, std::string("\0\xFF\x10\x80", 4)}});
}

// The USERS file: records 1 and 2 of others, the caller's record 3, and a record 4 after it.
std::string node_users_file() { return std::string(800, 'x') + node_users_record() + std::string(400, 'y'); }

// Size and version are separate arguments so that a test can pair them freely, such as 285 bytes
// with version 1499. The expiration day counts from 1 January 1900 as day 1: the 100 years to the
// end of 1999 have 24 leap days, so 100 * 365 + 24 = 36524.
std::string node_users_sys(size_t size, int version) {
  Placed fields{{us::version, le16(version)},
                {us::user_name, "JOHN SMITH"},
                {us::city, "SPRINGFIELD"},
                {us::data_phone, "217-555-0100"},
                {us::home_phone, "217-555-0199"},
                {Field{132, 2}, le16(12345)},
                {us::last_time_on, "09:15 "},
                {us::expert, "\x01"},
                {us::default_protocol, "Z"},
                {us::security_level, le16(110)},
                {us::times_on, le16(42)},
                {us::page_length, "\x17"},
                {us::uploads, le16(7)},
                {us::downloads, le16(12)},
                {us::daily_download_bytes, le32(123456)},
                {us::user_comment, "HI THERE"},
                {us::minutes_today, le16(20)},
                {us::expiration_day, le16(36524)},  // 991231
                {us::last_conference, le16(3)},
                {us::total_download_bytes, le32(7654321)},
                {us::total_upload_bytes, le32(1234567)},
                {us::messages_read, le32(99)},
                {us::messages_left, le32(17)}};
  // The alias fields lie beyond the end of a 258-byte record, so they can be placed only in the
  // long one.
  if (size == us::long_record_size) {
    fields.push_back({us::alias_switch, "1"});
    fields.push_back({us::alias_name, alias_padded});
  }
  return users_sys(size, fields);
}

// Paths relative to the temporary directory, which stands for the root of drive C:. They also
// serve as the keys of laid_out, so lay_out, changed and the reads must use the same spelling.
constexpr const char* pcboard_sys_file = "pcb/node1/pcboard.sys";
constexpr const char* users_file = "pcb/main/users";
constexpr const char* users_sys_file = "pcb/node1/users.sys";

// A temporary BBS node with a session already read from it. The member order matters: kit is built
// from os, so os has to be declared, and thereby constructed, before it.
struct WriteBackNode {
  TempDir dir;
  FakePlatform os;
  Kit kit{os};
  std::map<std::string, std::string> laid_out;  // relative path: bytes as the BBS left them

  // Lays out a node for the kind (USERS.SYS only for kind 2) and reads it as start-up would.
  explicit WriteBackNode(DropKind kind, const std::string& users_sys_bytes = node_users_sys(285, 1520)) {
    // The session's paths are DOS paths on C:, so the drive has to be mapped to the temporary
    // directory before anything is read.
    os.environment["VELMOR_DRIVE_C"] = dir.path.string();
    lay_out(pcboard_sys_file, node_pcboard_sys());
    lay_out("pcb/node1/pcboard.dat", lines_text(pcboard_dat_lines(119, "0"), "\r\n"));
    lay_out(users_file, node_users_file());
    if (kind == DropKind::users_sys) lay_out(users_sys_file, users_sys_bytes);
    kit.session.drop_file_path =
        kind == DropKind::users_sys ? "C:\\PCB\\NODE1\\USERS.SYS" : "C:\\PCB\\NODE1\\PCBOARD.SYS";
    if (kind == DropKind::users_sys) {
      read_drop_file_as(kit, DropKind::users_sys);
    } else {
      read_drop_file_as(kit, DropKind::pcboard_sys);
    }
    // The start minute has to be set from the clock before the minutes are worked out. With the
    // fake clock at 10:49 and a login at 10:00, the session then holds the 49 minutes used that
    // PCBOARD.SYS already has.
    kit.session.door_start_minute = minute_of_day(os.now());
    update_session_minutes(kit.session, os.now());
  }

  // The copy is what later comparisons rest on, so every file of the node should be laid out
  // through here and not through dir.write. Laying out the same path twice replaces the copy.
  void lay_out(const std::string& relative, const std::string& bytes) {
    dir.write(relative, bytes);
    laid_out[relative] = bytes;
  }

  // The laid-out file with the given fields replaced.
  std::string changed(const std::string& relative, const Placed& changes) const {
    // Works on a copy and overwrites value.size() bytes from the field's offset, whatever the
    // field's width. A value shorter than its field therefore leaves the rest as laid out, and the
    // length stays the same as long as the value ends within the file. A path that was not laid
    // out makes at() throw.
    std::string bytes = laid_out.at(relative);
    for (const auto& [field, value] : changes) bytes.replace(field.offset, value.size(), value);
    return bytes;
  }

  // Compares the files that were laid out, PCBOARD.DAT included. A new file beside them would not
  // be noticed here.
  void expect_untouched() const {
    for (const auto& [relative, bytes] : laid_out) EXPECT_EQ(dir.read(relative), bytes) << relative;
  }
};

// The caller's record in the USERS file.
Field caller(Field f) { return Field{800 + f.offset, f.width}; }

// Runs the call and hands back the RunTimeFailure it throws, so the test can look at number and
// location. If nothing is thrown, the test is marked as failed and gets an empty failure, so its
// later checks still run. Exceptions of other types pass through to googletest.
template <typename Run>
RunTimeFailure failure_of(Run run) {
  try {
    run();
  } catch (const RunTimeFailure& f) {
    return f;
  }
  ADD_FAILURE() << "no failure";
  return {};
}

// The kinds that WriteBackNode can lay out. Tests looping over them build a new node for each
// pass, because a write-back changes the files.
const std::vector<DropKind> pcboard_kinds{DropKind::pcboard_sys, DropKind::users_sys};

TEST(PcboardWriteBack, NothingChangedWritesTheBytesAsRead) {
  for (const DropKind kind : pcboard_kinds) {
    WriteBackNode node(kind);
    ASSERT_TRUE(write_back_drop_file(node.kit)) << kind;
    EXPECT_EQ(node.dir.read(pcboard_sys_file), node.laid_out.at(pcboard_sys_file)) << kind;
    EXPECT_EQ(node.dir.read(users_file), node.laid_out.at(users_file)) << kind;
    if (kind == DropKind::users_sys) {
      // For kind 2 two fields differ even when the session is unchanged: the written flag is set,
      // and the laid-out \"09:15 \" gives way to the clock's 10:49.
      EXPECT_EQ(node.dir.read(users_sys_file),
                node.changed(users_sys_file, {{us::written_flag, "\x01"}, {us::last_time_on, "10:49 "}}));
    } else {
      EXPECT_FALSE(node.dir.exists(users_sys_file));
    }
  }
}

TEST(PcboardWriteBack, TheLevelKeyRaisesTheLevelInTheUsersRecordAndUsersSys) {
  for (const DropKind kind : pcboard_kinds) {
    WriteBackNode node(kind);
    // The level starts at 110, so ten presses have to bring it to 120. That is the byte 78 in the
    // USERS record and two bytes in USERS.SYS.
    for (int i = 0; i < 10; ++i) serve_sysop_key(node.kit, Key::right);
    ASSERT_EQ(node.kit.session.security_level, 120);
    ASSERT_TRUE(write_back_drop_file(node.kit));
    EXPECT_EQ(node.dir.read(users_file), node.changed(users_file, {{caller(u::security_level), "\x78"}})) << kind;
    if (kind == DropKind::users_sys) {
      EXPECT_EQ(field_text(node.dir.read(users_sys_file), us::security_level), le16(120));
    }
  }
}

// The location shows which record refused the value. A level of 256 fits the two bytes of
// USERS.SYS, so for kind 2 it is the USERS record that fails, with 57. A page length of 256 fits
// neither record, and getting 61 shows that the USERS.SYS fields are put together ahead of the
// USERS ones. Both must happen before the first file is opened for writing, or the files would be
// left out of step with each other.
TEST(PcboardWriteBack, AOneByteValueOutside0To255StopsBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    DropKind kind;
    Change change;
    int16_t location;
  };
  for (const Case& c :
       {Case{"kind_1_security_256", DropKind::pcboard_sys, [](SessionRecord& s) { s.security_level = 256; }, 57},
        Case{"kind_2_security_256", DropKind::users_sys, [](SessionRecord& s) { s.security_level = 256; }, 57},
        Case{"kind_1_security_negative", DropKind::pcboard_sys, [](SessionRecord& s) { s.security_level = -1; }, 57},
        Case{"kind_2_page_length_256", DropKind::users_sys, [](SessionRecord& s) { s.page_length = 256; }, 61}}) {
    WriteBackNode node(c.kind);
    c.change(node.kit.session);
    node.kit.session.minutes_left = 5;  // a change that would show in PCBOARD.SYS
    const RunTimeFailure f = failure_of([&] { write_back_drop_file(node.kit); });
    EXPECT_EQ(f.number, 6) << c.name;
    EXPECT_EQ(f.location, c.location) << c.name;
    node.expect_untouched();
  }
}

TEST(PcboardWriteBack, Kind1PutsTheMinutesIntoPcboardSys) {
  WriteBackNode node(DropKind::pcboard_sys);
  // Ten minutes in milliseconds move the clock to 10:59, which gives 659 - 600 = 59 minutes used
  // and 45 - 10 = 35 left.
  node.os.advance(10 * 60 * 1000);
  update_session_minutes(node.kit.session, node.os.now());  // as the status refresh leaves them
  ASSERT_TRUE(write_back_drop_file(node.kit));
  EXPECT_EQ(node.dir.read(pcboard_sys_file),
            node.changed(pcboard_sys_file, {{p::minutes_used, le16(59)}, {p::minutes_left, le16(35)}}));
}

TEST(PcboardWriteBack, Kind1TrimsTheLanguageAndKind2LeavesItAsRead) {
  for (const DropKind kind : pcboard_kinds) {
    WriteBackNode node(kind);
    node.kit.session.language = " DE";
    ASSERT_TRUE(write_back_drop_file(node.kit));
    // Kind 1 drops the leading blank and pads \"DE\" to four characters. For kind 2 the session's
    // value is ignored and the \".ENG\" read from the record stays.
    EXPECT_EQ(field_text(node.dir.read(pcboard_sys_file), p::language), kind == DropKind::pcboard_sys ? "DE  " : ".ENG")
        << kind;
  }
}

// The door never changes the expiration date, so its day number goes back as the BBS wrote it: a
// date after 1999, a leap year's February, and Synchronet's 0 all stay.
TEST(PcboardWriteBack, UsersSysGetsTheMinutesOfTodayAndTheExpirationDayAsRead) {
  struct Case {
    const char* expiration_date;
    int day_number;
  };
  // 46095 is above 32767, so it turns negative if held as a signed 16-bit number; the same two
  // bytes must come out all the same. Each date is the one its day number stands for, apart from
  // \"000000\", which goes with 0.
  for (const Case c : {Case{"260315", 46095}, Case{"960229", 35123}, Case{"000000", 0}, Case{"991231", 36524}}) {
    WriteBackNode node(DropKind::users_sys, users_sys(285, {{us::version, le16(1520)},
                                                            {us::minutes_today, le16(20)},
                                                            {us::expiration_day, le16(c.day_number)}}));
    // Today's minutes are the previous ones plus the adjustment, 20 + 10 = 30. The clock's 49
    // minutes since login are not part of this sum.
    node.kit.session.time_adjustment = 10;                 // the previous minutes of today are 20
    node.kit.session.expiration_date = c.expiration_date;  // as the USERS record would have given it
    ASSERT_TRUE(write_back_drop_file(node.kit));
    const std::string users_sys_bytes = node.dir.read(users_sys_file);
    EXPECT_EQ(field_text(users_sys_bytes, us::minutes_today), le16(30));
    EXPECT_EQ(field_text(users_sys_bytes, us::expiration_day), le16(c.day_number)) << c.expiration_date;
    // The USERS record, unlike USERS.SYS, does take the date from the session, as six characters
    // of text.
    EXPECT_EQ(node.dir.read(users_file).substr(caller(u::expiration_date).offset, 6), c.expiration_date);
  }
}

// Synchronet's USERS.SYS: 258 bytes by the header's record size although the version is 1530.
// Whatever follows the record in the file stays as it was.
TEST(PcboardWriteBack, TheUsersSysHeadersRecordSizeIsWhatIsWritten) {
  std::string laid_out = node_users_sys(258, 1530);
  // A header size of 218 goes with the 258-byte record, 40 less than the whole, and it has to win
  // over the version, which alone would choose 285.
  laid_out.replace(us::fixed_record_size.offset, 2, le16(218));
  // These 15 bytes start at offset 258. Writing 285 bytes would overwrite them and lengthen the
  // file, and the new alias would show up there.
  laid_out += "CONFERENCE BITS";
  WriteBackNode node(DropKind::users_sys, laid_out);
  node.kit.session.alias_name = "BATMAN";
  ASSERT_TRUE(write_back_drop_file(node.kit));
  EXPECT_EQ(node.dir.read(users_sys_file),
            node.changed(users_sys_file, {{us::written_flag, "\x01"}, {us::last_time_on, "10:49 "}}));
}

// Version 1520 gets the long record and the new alias; version 1499 gets 258 bytes. In the last
// case the file is longer than what is written, so it must be neither cut to 258 nor have its old
// alias \"ZORRO\" replaced.
TEST(PcboardWriteBack, TheUsersSysVersionChoosesTheRecordLength) {
  struct Case {
    const char* name;
    std::string laid_out;
    size_t length_after;
    std::string alias_after;
  };
  for (const Case& c : {Case{"version_1520_writes_285_with_the_alias", node_users_sys(285, 1520), 285,
                             "BATMAN" + std::string(20, '\0')},
                        Case{"version_1499_writes_258", node_users_sys(258, 1499), 258, ""},
                        Case{"version_1499_leaves_what_follows_258", node_users_sys(285, 1499), 285, alias_padded}}) {
    WriteBackNode node(DropKind::users_sys, c.laid_out);
    node.kit.session.alias_name = "BATMAN";
    ASSERT_TRUE(write_back_drop_file(node.kit)) << c.name;
    const std::string bytes = node.dir.read(users_sys_file);
    EXPECT_EQ(bytes.size(), c.length_after) << c.name;
    // substr throws when its start lies beyond the end. A 258-byte file ends before the alias at
    // offset 259, so the start is held to the file's size and the result is an empty string.
    EXPECT_EQ(bytes.substr(std::min(bytes.size(), us::alias_name.offset)), c.alias_after) << c.name;
  }
}

// Fixes the order of the writes: USERS goes first, then PCBOARD.SYS or USERS.SYS. A failure at a
// later step does not undo the USERS record, which already holds the new level.
TEST(PcboardWriteBack, AFileThatCannotBeWrittenFailsAtItsStepAfterTheOnesBefore) {
  struct Case {
    const char* name;
    DropKind kind;
    const char* blocked;  // a directory where the file was
    int16_t location;
    bool users_written;  // else nothing was written at all
  };
  for (const Case& c : {Case{"users", DropKind::pcboard_sys, users_file, 57, false},
                        Case{"pcboard_sys", DropKind::pcboard_sys, pcboard_sys_file, 51, true},
                        Case{"users_sys", DropKind::users_sys, users_sys_file, 61, true}}) {
    WriteBackNode node(c.kind);
    node.kit.session.security_level = 120;
    // The swap has to come after the node is built, because the constructor reads these files. A
    // directory can't be opened for writing even by a user whose rights would override a read-only
    // file.
    std::filesystem::remove(node.dir.path / c.blocked);
    std::filesystem::create_directory(node.dir.path / c.blocked);
    const RunTimeFailure f = failure_of([&] { write_back_drop_file(node.kit); });
    EXPECT_EQ(f.number, 75) << c.name;  // "Path/File access error"
    EXPECT_EQ(f.location, c.location) << c.name;
    if (c.users_written) {
      EXPECT_EQ(node.dir.read(users_file), node.changed(users_file, {{caller(u::security_level), "\x78"}})) << c.name;
    } else {
      EXPECT_EQ(node.dir.read(pcboard_sys_file), node.laid_out.at(pcboard_sys_file)) << c.name;  // nothing after
    }
  }
}

// The result tells whether the kind is accepted, not whether a file was written: gtuser_bbs gives
// true and still leaves the disk alone. The session is filled in by hand, with valid paths and a
// changed level, so that a write made by mistake would have a target and would show.
TEST(DropFileWriteBack, KindsWithoutAPcboardWriterTouchNoFile) {
  struct Case {
    DropKind kind;
    bool written_back;
  };
  for (const Case c :
       {Case{DropKind::none, false}, Case{static_cast<DropKind>(5), false}, Case{DropKind::gtuser_bbs, true}}) {
    TempDir dir;
    FakePlatform os;
    Kit kit{os};
    os.environment["VELMOR_DRIVE_C"] = dir.path.string();
    dir.write("bbs/gtuser.bbs", "JOHN SMITH\r\n");
    dir.write("bbs/users", node_users_file());
    kit.session.drop_file_kind = c.kind;
    kit.session.drop_file_path = "C:\\BBS\\GTUSER.BBS";
    kit.session.users_file_path = "C:\\BBS\\USERS";
    kit.session.security_level = 120;
    EXPECT_EQ(write_back_drop_file(kit), c.written_back) << c.kind;
    EXPECT_EQ(dir.read("bbs/gtuser.bbs"), "JOHN SMITH\r\n") << c.kind;
    EXPECT_EQ(dir.read("bbs/users"), node_users_file()) << c.kind;
    // Counting the directory entries also catches a new file, which comparing the two known ones
    // would miss.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path / "bbs"), std::filesystem::directory_iterator()), 2)
        << c.kind;
  }
}

}  // namespace
}  // namespace velmor
