/*
 * Moves values between the raw bytes of the PCBoard records and the fields of the session record,
 * one table field at a time. The take functions for the binary records first store the raw bytes
 * in the session and then decode them; the put functions later patch session values into that
 * stored copy, so they need the matching take to have run first. PCBOARD.DAT is text and is only
 * taken, after PCBOARD.SYS, because its exit request gives way to the sysop_flag found there. For
 * DropKind::users_sys the shared takes skip values that take_users_sys supplies.
 */
#include "kit/dropfiles/pcboard_records.h"

#include <algorithm>

#include "kit/dropfiles/drop_text.h"
#include "kit/dropfiles/session_time.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

// A two-byte flag field: on exactly for the text "-1".
bool field_flag(std::string_view record, Field f) { return field_text(record, f) == "-1"; }

std::string field_trimmed(std::string_view record, Field f) { return trim_blanks(field_text(record, f)); }

// YYMMDD as MM-DD-YY.
std::string date_from_yymmdd(std::string_view yymmdd) {
  // Positions count from 1: "250314" gives "03-14-25", and yymmdd_from_date turns that back.
  return text_mid(yymmdd, 3, 2) + "-" + text_mid(yymmdd, 5, 2) + "-" + text_mid(yymmdd, 1, 2);
}

void take_pcboard_sys_fields(SessionRecord& s, std::string_view r, DropKind kind) {
  namespace f = pcboard_sys_field;
  s.local_display = field_flag(r, f::local_display);
  s.printer_flag = field_flag(r, f::printer_flag);
  s.page_bell_flag = field_flag(r, f::page_bell_flag);
  s.caller_alarm_flag = field_flag(r, f::caller_alarm_flag);
  s.sysop_flag = field_zero_terminated(r, f::sysop_flag);
  s.error_corrected = field_flag(r, f::error_corrected);
  // Any byte other than "Y" becomes "N" in graphics_text, and put_pcboard_sys_fields writes that
  // letter back.
  const bool graphics = field_text(r, f::graphics) == "Y";
  s.graphics_text = graphics ? "Y" : "N";
  s.colour_flag = graphics;
  s.node_chat_status = field_text(r, f::node_chat_status);
  s.user_record_number = field_int16(r, f::user_record_number);
  s.first_name = field_zero_terminated(r, f::first_name);
  s.login_minute = field_int16(r, f::login_minute);
  s.login_time_text = field_text(r, f::login_time_text);
  // Held in bytes while the door runs: a stored 64 becomes 65536. The largest product, 32767 *
  // 1024 = 33553408, fits the 32-bit field.
  s.download_allowance_bytes = int32_t{field_int16(r, f::download_allowance_k)} * 1024;
  if (kind == DropKind::pcboard_sys) {
    s.language = field_text(r, f::language);
    s.user_name = field_zero_terminated(r, f::user_name);
  }
  // Only the starting value is set here; the write-back takes its number from minutes_left, a
  // separate field.
  s.minutes_left_at_start = field_int16(r, f::minutes_left);
  s.node_number = field_byte(r, f::node_number);
  s.com_port = static_cast<int16_t>(leading_number(field_text(r, f::com_port)));  // one character: 0 to 9
}

}  // namespace

// The result is f.width characters long whatever the record's size, which lets the number readers
// below index its bytes without a check. A 100-byte record asked for {98, 4} gives its last two
// bytes and two zero bytes.
std::string field_text(std::string_view record, Field f) {
  std::string text(f.width, '\0');
  // The test on the offset matters because substr throws when the start lies past the end; a field
  // that is only partly there is copied as far as it goes.
  if (f.offset < record.size()) record.substr(f.offset, f.width).copy(text.data(), f.width);
  return text;
}

// Zero bytes are replaced before the trim, so a field of nothing but zero bytes comes out empty.
// The blank-speed test in take_pcboard_sys depends on that.
std::string field_zero_terminated(std::string_view record, Field f) {
  std::string text = field_text(record, f);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return trim_blanks(text);
}

uint8_t field_byte(std::string_view record, Field f) { return static_cast<uint8_t>(field_text(record, f)[0]); }

// Needs a field of at least two bytes. Each byte goes through uint8_t so that one of 0x80 or more
// is not sign-extended over the other: 2C 01 gives 300, and FF FF gives -1.
int16_t field_int16(std::string_view record, Field f) {
  const std::string b = field_text(record, f);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8));
}

int32_t field_int32(std::string_view record, Field f) {
  const std::string b = field_text(record, f);
  uint32_t v = 0;
  // Runs from byte 3 down to byte 0, so the lowest byte lands last: 00 00 01 00 gives 65536. The
  // sum is unsigned, so a set top bit becomes the sign only in the final cast.
  for (size_t i = 4; i-- > 0;) v = v << 8 | static_cast<uint8_t>(b[i]);
  return static_cast<int32_t>(v);
}

void take_pcboard_sys(SessionRecord& s, std::string_view record, DropKind kind) {
  s.pcboard_sys_record = std::string(record);
  s.connect_speed = upper_case(field_zero_terminated(record, pcboard_sys_field::connect_speed));
  // The raw record and the empty speed are already stored at this point; the other fields keep
  // whatever the session held before.
  if (s.connect_speed.empty()) return;
  take_pcboard_sys_fields(s, record, kind);
}

void take_users_record(SessionRecord& s, std::string_view r, DropKind kind) {
  namespace f = users_field;
  s.users_record = std::string(r);
  // Only this date changes form. The scan and expiration dates stay YYMMDD in the session, so
  // put_users_fields converts this one alone.
  s.last_date_on = date_from_yymmdd(field_trimmed(r, f::last_date_on));
  s.last_scan_date = field_text(r, f::last_scan_date);
  s.expiration_date = field_text(r, f::expiration_date);
  if (kind != DropKind::pcboard_sys) return;  // USERS.SYS gives the others
  s.city = field_trimmed(r, f::city);
  s.data_phone = field_trimmed(r, f::data_phone);
  s.home_phone = field_trimmed(r, f::home_phone);
  s.expert_mode = field_text(r, f::expert_mode);
  s.default_protocol = field_text(r, f::default_protocol);
  s.security_level = field_byte(r, f::security_level);
  s.times_on = field_int16(r, f::times_on);
  s.page_length = field_byte(r, f::page_length);
  s.uploads = field_int16(r, f::uploads);
  s.downloads = field_int16(r, f::downloads);
  s.user_comment = field_text(r, f::user_comment);
}

std::string pcboard_sys_beside_users_sys(const std::string& users_sys_path) {
  // 9 is the length of "USERS.SYS".
  return path_beside(users_sys_path, 9, "PCBOARD.SYS");
}

size_t users_sys_record_size(std::string_view header) {
  namespace f = users_sys_field;
  // Read as unsigned, so a length of 32768 or more does not turn negative. A length of 218 gives
  // 258; a length of 0 gives 40, which is below the minimum and leaves the choice to the version.
  const size_t given = f::header_size + static_cast<uint16_t>(field_int16(header, f::fixed_record_size));
  if (given >= f::short_record_size) return given;
  return field_int16(header, f::version) >= f::long_record_version ? f::long_record_size : f::short_record_size;
}

void take_users_sys(SessionRecord& s, std::string_view r) {
  namespace f = users_sys_field;
  s.users_sys_record = std::string(r);
  s.users_sys_version = field_int16(r, f::version);
  s.user_name = field_zero_terminated(r, f::user_name);
  s.city = field_zero_terminated(r, f::city);
  s.data_phone = field_zero_terminated(r, f::data_phone);
  s.home_phone = field_zero_terminated(r, f::home_phone);
  s.expert_mode = field_byte(r, f::expert) == 1 ? "Y" : "N";
  s.default_protocol = field_text(r, f::default_protocol);
  // Two bytes wide here but one in the USERS record, so a level of 300 is read without complaint
  // and raises the overflow in put_users_fields.
  s.security_level = field_int16(r, f::security_level);
  s.times_on = field_int16(r, f::times_on);
  s.page_length = field_byte(r, f::page_length);
  s.uploads = field_int16(r, f::uploads);
  s.downloads = field_int16(r, f::downloads);
  s.daily_download_bytes = field_int32(r, f::daily_download_bytes);
  s.user_comment = field_zero_terminated(r, f::user_comment);
  s.previous_minutes_today = field_int16(r, f::minutes_today);
  s.last_conference = field_int16(r, f::last_conference);
  s.total_download_bytes = field_int32(r, f::total_download_bytes);
  s.total_upload_bytes = field_int32(r, f::total_upload_bytes);
  s.delete_flag = field_byte(r, f::delete_flag);
  s.messages_read = field_int32(r, f::messages_read);
  s.messages_left = field_int32(r, f::messages_left);
  // Goes by the size of the record handed in, not by its header; a shorter record leaves
  // alias_name as it was.
  if (r.size() >= f::long_record_size)
    s.alias_name = field_text(r, f::alias_switch) == "0" ? "" : field_zero_terminated(r, f::alias_name);
}

namespace {

// The bytes at a field, which the caller has made exactly the field's width.
void put_bytes(std::string& record, Field f, std::string_view bytes) { record.replace(f.offset, f.width, bytes); }

// A text left-justified in its field, padded with blanks (or, for a zero-terminated text, zero bytes)
// or cut.
void put_text(std::string& record, Field f, std::string_view text, char pad = ' ') {
  std::string placed(text.substr(0, f.width));
  // Cut, then padded, the text is exactly the field's width; any other length would make the
  // replace shift all the fields behind it.
  placed.resize(f.width, pad);
  put_bytes(record, f, placed);
}

// The low `width` bytes of the value, little-endian.
void put_number(std::string& record, Field f, int64_t value) {
  std::string bytes(f.width, '\0');
  // The unsigned cast gives negative values their two's complement bytes: -1 in two bytes is FF
  // FF. Higher bytes are dropped without an error, so 70000 in two bytes is stored as 4464.
  for (size_t i = 0; i < f.width; ++i) bytes[i] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
  put_bytes(record, f, bytes);
}

void put_flag(std::string& record, Field f, bool flag) { put_text(record, f, flag ? "-1" : " 0"); }

// A one-byte number field holds 0..255 only; anything else is an overflow, raised before any byte moves.
void check_one_byte(int32_t value, int16_t location) {
  // Without this test put_number would keep only the low byte, and 300 would be stored as 44.
  if (value < 0 || value > 255) throw RunTimeFailure{error_number::overflow, location};
}

// The record at its full size: a short one gets zero bytes, as a read past the end of a file gives.
std::string& sized(std::string& record, size_t size) {
  // Changes the session's own string and hands back a reference to it, so the puts that follow
  // need no copying back. A record longer than the size is cut.
  record.resize(size, '\0');
  return record;
}

// MM-DD-YY back as YYMMDD.
std::string yymmdd_from_date(std::string_view date) {
  return text_right(date, 2) + text_mid(date, 1, 2) + text_mid(date, 4, 2);
}

}  // namespace

void put_users_fields(SessionRecord& s, int16_t location) {
  namespace f = users_field;
  check_one_byte(s.security_level, location);
  check_one_byte(s.page_length, location);
  std::string& r = sized(s.users_record, f::record_size);
  put_text(r, f::city, s.city);
  put_text(r, f::data_phone, s.data_phone);
  put_text(r, f::home_phone, s.home_phone);
  put_text(r, f::last_date_on, yymmdd_from_date(s.last_date_on));
  put_text(r, f::expert_mode, s.expert_mode);
  put_text(r, f::default_protocol, s.default_protocol);
  put_text(r, f::last_scan_date, s.last_scan_date);
  put_number(r, f::security_level, s.security_level);
  put_number(r, f::times_on, s.times_on);
  put_number(r, f::page_length, s.page_length);
  put_number(r, f::uploads, s.uploads);
  put_number(r, f::downloads, s.downloads);
  put_text(r, f::user_comment, s.user_comment);
  put_text(r, f::expiration_date, s.expiration_date);
}

void put_pcboard_sys_fields(SessionRecord& s, DropKind kind) {
  namespace f = pcboard_sys_field;
  std::string& r = sized(s.pcboard_sys_record, f::record_size);
  put_flag(r, f::local_display, s.local_display);
  put_flag(r, f::printer_flag, s.printer_flag);
  put_flag(r, f::page_bell_flag, s.page_bell_flag);
  put_flag(r, f::caller_alarm_flag, s.caller_alarm_flag);
  put_text(r, f::sysop_flag, s.sysop_flag);
  put_text(r, f::graphics, s.graphics_text);
  put_text(r, f::node_chat_status, s.node_chat_status);
  put_number(r, f::minutes_used, s.minutes_used);
  // The division drops a remainder below 1024: 66000 bytes are written as 64.
  put_number(r, f::download_allowance_k, s.download_allowance_bytes / 1024);
  if (kind == DropKind::pcboard_sys) put_text(r, f::language, trim_blanks(s.language));
  put_number(r, f::minutes_left, s.minutes_left);
}

void put_users_sys_fields(SessionRecord& s, const LocalTime& now, int16_t location) {
  namespace f = users_sys_field;
  check_one_byte(s.page_length, location);
  check_one_byte(s.delete_flag, location);
  // Worked out from the stored header before the record is resized. The puts below start at offset
  // 39, so the version and length bytes survive and a second call finds the same size.
  const size_t size = users_sys_record_size(s.users_sys_record);
  std::string& r = sized(s.users_sys_record, size);
  put_number(r, f::written_flag, 1);
  // The blank fills the sixth byte of the field after "HH:MM".
  put_text(r, f::last_time_on, time_of_day_text(now) + " ");
  put_text(r, f::default_protocol, s.default_protocol);
  put_number(r, f::security_level, s.security_level);
  put_number(r, f::page_length, s.page_length);
  put_number(r, f::uploads, s.uploads);
  put_number(r, f::downloads, s.downloads);
  put_number(r, f::daily_download_bytes, s.daily_download_bytes);
  // The sum goes into the raw record only; previous_minutes_today stays as read, so writing twice
  // does not add the adjustment twice.
  put_number(r, f::minutes_today, int32_t{s.time_adjustment} + s.previous_minutes_today);
  put_number(r, f::last_conference, s.last_conference);
  put_number(r, f::total_download_bytes, s.total_download_bytes);
  put_number(r, f::total_upload_bytes, s.total_upload_bytes);
  put_number(r, f::delete_flag, s.delete_flag);
  put_number(r, f::messages_read, s.messages_read);
  put_number(r, f::messages_left, s.messages_left);
  if (size >= f::long_record_size) put_text(r, f::alias_name, s.alias_name, '\0');
}

void take_pcboard_dat(SessionRecord& s, const std::vector<std::string>& lines, int16_t location) {
  // Checked before any line is indexed; the line numbers count from 1, hence the - 1 below.
  if (lines.size() < pcboard_dat_line::lines_needed) throw RunTimeFailure{error_number::input_past_end, location};
  s.users_file_path = lines[pcboard_dat_line::users_file - 1];
  const bool no_instruction = s.sysop_flag.empty() || s.sysop_flag == " ";
  // An instruction already in sysop_flag wins over the exit request. The "X" also reaches
  // PCBOARD.SYS when put_pcboard_sys_fields writes that flag.
  if (leading_number(lines[pcboard_dat_line::exit_to_dos - 1]) == -1.0 && no_instruction) s.sysop_flag = "X";
}

}  // namespace velmor
