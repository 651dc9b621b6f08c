// The binary records of the PCBoard drop files, described once as tables of {offset, width} and
// decoded and encoded field by field (never read or written as a raw struct). All numbers are
// little-endian.
//
//   PCBOARD.SYS  one record of 128 bytes (kinds 1 and 2)
//   USERS        PCBoard's user file, 400-byte records; record n at (n - 1) * 400
//   USERS.SYS    record 1: a 40-byte header and the fixed user record, whose length the header gives
//                at offset 6 (218 in the 258-byte record, 245 in the 285-byte one); where it gives
//                none, 258 bytes for a version below 1500, else 285 bytes; its texts are
//                zero-terminated
//   PCBOARD.DAT  a text file of at least 119 lines; line 29 names the USERS file, line 78 may ask
//                for an exit to DOS after the door
//
// Bytes that no table lists are carried unchanged in the raw records of the session record, for the
// write-back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// A field of a fixed-layout record: its first byte and its length.
struct Field {
  size_t offset;
  size_t width;
};
constexpr size_t field_end(Field f) { return f.offset + f.width; }

namespace pcboard_sys_field {
constexpr size_t record_size = 128;
constexpr Field local_display{0, 2};  // flags: "-1" on, anything else off
constexpr Field printer_flag{2, 2};
constexpr Field page_bell_flag{4, 2};
constexpr Field caller_alarm_flag{6, 2};
constexpr Field sysop_flag{8, 1};
constexpr Field error_corrected{9, 2};
constexpr Field graphics{11, 1};  // "Y": graphics
constexpr Field node_chat_status{12, 1};
constexpr Field connect_speed{18, 5};  // "Local" (any case) for a local session
constexpr Field user_record_number{23, 2};
constexpr Field first_name{25, 15};
constexpr Field login_minute{52, 2};
constexpr Field minutes_used{54, 2};  // written back only
constexpr Field login_time_text{56, 5};
constexpr Field download_allowance_k{63, 2};
constexpr Field language{80, 4};    // PCBOARD.SYS only
constexpr Field user_name{84, 25};  // PCBOARD.SYS only
constexpr Field minutes_left{109, 2};
constexpr Field node_number{111, 1};
constexpr Field com_port{125, 1};  // one digit character
static_assert(field_end(com_port) <= record_size);
}  // namespace pcboard_sys_field

namespace users_field {
constexpr size_t record_size = 400;
constexpr Field city{25, 24};
constexpr Field data_phone{61, 13};
constexpr Field home_phone{74, 13};
constexpr Field last_date_on{87, 6};  // YYMMDD
constexpr Field expert_mode{98, 1};
constexpr Field default_protocol{99, 1};
constexpr Field last_scan_date{101, 6};  // YYMMDD
constexpr Field security_level{107, 1};
constexpr Field times_on{108, 2};
constexpr Field page_length{110, 1};
constexpr Field uploads{111, 2};
constexpr Field downloads{113, 2};
constexpr Field user_comment{123, 30};
constexpr Field expiration_date{185, 6};  // YYMMDD
static_assert(field_end(expiration_date) <= record_size);
}  // namespace users_field

namespace users_sys_field {
constexpr size_t short_record_size = 258;
constexpr size_t long_record_size = 285;
constexpr int16_t long_record_version = 1500;  // without a size in the header: the 285-byte record
constexpr size_t header_size = 40;
constexpr Field version{0, 2};
constexpr Field fixed_record_size{6, 2};  // the length of what follows the header; 0 in some files
constexpr Field written_flag{39, 1};      // written back only
constexpr Field user_name{40, 26};
constexpr Field city{66, 25};
constexpr Field data_phone{104, 14};
constexpr Field home_phone{118, 14};
constexpr Field last_time_on{134, 6};  // written back only
constexpr Field expert{140, 1};        // byte 1: expert
constexpr Field default_protocol{141, 1};
constexpr Field security_level{145, 2};
constexpr Field times_on{147, 2};
constexpr Field page_length{149, 1};
constexpr Field uploads{150, 2};
constexpr Field downloads{152, 2};
constexpr Field daily_download_bytes{154, 4};
constexpr Field user_comment{158, 31};
constexpr Field minutes_today{220, 2};
constexpr Field expiration_day{222, 2};  // carried as read: the door never changes the expiration
constexpr Field last_conference{226, 2};
constexpr Field total_download_bytes{228, 4};
constexpr Field total_upload_bytes{232, 4};
constexpr Field delete_flag{236, 1};
constexpr Field messages_read{250, 4};
constexpr Field messages_left{254, 4};
constexpr Field alias_switch{258, 1};  // records of 285 bytes or more only; "0": no alias
constexpr Field alias_name{259, 26};   // records of 285 bytes or more only
static_assert(field_end(messages_left) == short_record_size);
static_assert(field_end(alias_name) == long_record_size);
}  // namespace users_sys_field

namespace pcboard_dat_line {
constexpr size_t lines_needed = 119;
constexpr size_t users_file = 29;
constexpr size_t exit_to_dos = 78;  // -1: exit to DOS after the door
}  // namespace pcboard_dat_line

// Field access. Bytes beyond the end of a short record read as zero bytes, as a random-access read
// past the end of a file gives them.
std::string field_text(std::string_view record, Field f);  // as stored
// A text padded with zero bytes (USERS.SYS, and PCBOARD.SYS as some BBS packages write it): every
// zero byte becomes a blank, then the blanks at both ends go.
std::string field_zero_terminated(std::string_view record, Field f);
uint8_t field_byte(std::string_view record, Field f);
int16_t field_int16(std::string_view record, Field f);
int32_t field_int32(std::string_view record, Field f);

// Takes the PCBOARD.SYS record: keeps it raw, sets connect_speed (trimmed and upper-cased, so "Local"
// gives "LOCAL") and then every other field marked for the kind (PCBOARD.SYS or USERS.SYS). Its
// trimmed texts may be padded with zero bytes as well as blanks. When connect_speed is blank nothing
// else is taken: the reader then ends the program.
void take_pcboard_sys(SessionRecord& s, std::string_view record, DropKind kind);

// Takes the caller's USERS record: keeps it raw and sets the fields marked for the kind (PCBOARD.SYS
// or USERS.SYS).
void take_users_record(SessionRecord& s, std::string_view record, DropKind kind);

// The PCBOARD.SYS of the directory that holds this USERS.SYS (its last 9 characters replaced, in
// the case they have).
std::string pcboard_sys_beside_users_sys(const std::string& users_sys_path);
// The size of USERS.SYS record 1 from its header: the header and the fixed record's length where
// that holds at least the fields the door uses (258 bytes), else by the version.
size_t users_sys_record_size(std::string_view header);

// Takes USERS.SYS record 1 (of the size its header asks for): keeps it raw and sets its fields;
// alias_name only from a record of 285 bytes or more.
void take_users_sys(SessionRecord& s, std::string_view record);

// The write-back's side. Each put_* function puts session fields into a raw record kept at read time,
// first made its full size (zero bytes added), and leaves every other byte as read. Texts go in
// left-justified, padded with blanks or cut; int16 fields take the low 16 bits of the value; two-byte
// flags are "-1" (on) or " 0" (off); a one-byte number must lie in 0..255.

// Puts the USERS fields into users_record. A security_level or page_length outside 0..255 raises
// RunTimeFailure{6 "Overflow", location} before any byte changes.
void put_users_fields(SessionRecord& s, int16_t location);

// Puts the PCBOARD.SYS fields into pcboard_sys_record; the language only for PCBOARD.SYS (USERS.SYS keeps
// the bytes as read).
void put_pcboard_sys_fields(SessionRecord& s, DropKind kind);

// Puts the USERS.SYS fields into users_sys_record (of the size its header asks for; the alias,
// padded with zero bytes as the file has it, only into a record of 285 bytes or more), with the byte
// 1 at offset 39 and the clock's time of day as "HH:MM ". The expiration day number stays as read.
// A page_length or delete_flag outside 0..255 raises RunTimeFailure{6 "Overflow", location} before
// any byte changes.
void put_users_sys_fields(SessionRecord& s, const LocalTime& now, int16_t location);

// Takes PCBOARD.DAT: users_file_path from line 29, and an exit to DOS from line 78 when sysop_flag
// holds no instruction. Fewer than 119 lines raise RunTimeFailure{62 "Input Past End", location}.
void take_pcboard_dat(SessionRecord& s, const std::vector<std::string>& lines, int16_t location);

}  // namespace velmor
