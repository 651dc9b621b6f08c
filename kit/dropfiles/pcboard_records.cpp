#include "kit/dropfiles/pcboard_records.h"

#include <algorithm>

#include "kit/dropfiles/drop_text.h"
#include "kit/dropfiles/number_conversion.h"
#include "platform/endings.h"

namespace velmor {
namespace {

// A two-byte flag field: on exactly for the text "-1".
int16_t field_flag(std::string_view record, Field f) { return field_text(record, f) == "-1" ? flag_on : flag_off; }

std::string field_trimmed(std::string_view record, Field f) { return trim_blanks(field_text(record, f)); }

// A zero-terminated text: every zero byte becomes a blank, then the blanks at both ends go.
std::string field_zero_terminated(std::string_view record, Field f) {
  std::string text = field_text(record, f);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return trim_blanks(text);
}

// YYMMDD as MM-DD-YY.
std::string date_from_yymmdd(std::string_view yymmdd) {
  return text_mid(yymmdd, 3, 2) + "-" + text_mid(yymmdd, 5, 2) + "-" + text_mid(yymmdd, 1, 2);
}

void take_pcboard_sys_fields(SessionRecord& s, std::string_view r, int16_t kind) {
  namespace f = pcboard_sys_field;
  s.local_display = field_flag(r, f::local_display);
  s.printer_flag = field_flag(r, f::printer_flag);
  s.page_bell_flag = field_flag(r, f::page_bell_flag);
  s.caller_alarm_flag = field_flag(r, f::caller_alarm_flag);
  s.sysop_flag = field_trimmed(r, f::sysop_flag);
  s.error_corrected = field_flag(r, f::error_corrected);
  const bool graphics = field_text(r, f::graphics) == "Y";
  s.graphics_text = graphics ? "Y" : "N";
  s.colour_flag = graphics ? flag_on : flag_off;
  s.node_chat_status = field_text(r, f::node_chat_status);
  s.user_record_number = field_int16(r, f::user_record_number);
  s.first_name = field_trimmed(r, f::first_name);
  s.login_minute = field_int16(r, f::login_minute);
  s.login_time_text = field_text(r, f::login_time_text);
  s.download_allowance_bytes = int32_t{field_int16(r, f::download_allowance_k)} * 1024;
  if (kind == drop_kind::pcboard_sys) {
    s.language = field_text(r, f::language);
    s.user_name = field_trimmed(r, f::user_name);
  }
  s.minutes_left_at_start = field_int16(r, f::minutes_left);
  s.node_number = field_byte(r, f::node_number);
  s.com_port = static_cast<int16_t>(leading_number(field_text(r, f::com_port)));  // one character: 0 to 9
}

}  // namespace

std::string field_text(std::string_view record, Field f) {
  std::string text(f.width, '\0');
  if (f.offset < record.size()) record.substr(f.offset, f.width).copy(text.data(), f.width);
  return text;
}

uint8_t field_byte(std::string_view record, Field f) { return static_cast<uint8_t>(field_text(record, f)[0]); }

int16_t field_int16(std::string_view record, Field f) {
  const std::string b = field_text(record, f);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8));
}

int32_t field_int32(std::string_view record, Field f) {
  const std::string b = field_text(record, f);
  uint32_t v = 0;
  for (size_t i = 4; i-- > 0;) v = v << 8 | static_cast<uint8_t>(b[i]);
  return static_cast<int32_t>(v);
}

void take_pcboard_sys(SessionRecord& s, std::string_view record, int16_t kind) {
  s.pcboard_sys_record = std::string(record);
  s.connect_speed = upper_case(field_trimmed(record, pcboard_sys_field::connect_speed));
  if (s.connect_speed.empty()) return;
  take_pcboard_sys_fields(s, record, kind);
}

void take_users_record(SessionRecord& s, std::string_view r, int16_t kind) {
  namespace f = users_field;
  s.users_record = std::string(r);
  s.last_date_on = date_from_yymmdd(field_trimmed(r, f::last_date_on));
  s.last_scan_date = field_text(r, f::last_scan_date);
  s.expiration_date = field_text(r, f::expiration_date);
  if (kind != drop_kind::pcboard_sys) return;  // USERS.SYS gives the others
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

size_t users_sys_record_size(int16_t version) {
  return version >= users_sys_field::long_record_version ? users_sys_field::long_record_size
                                                         : users_sys_field::short_record_size;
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
  if (users_sys_record_size(s.users_sys_version) == f::long_record_size)
    s.alias_name = field_text(r, f::alias_switch) == "0" ? "" : field_zero_terminated(r, f::alias_name);
}

void take_pcboard_dat(SessionRecord& s, const std::vector<std::string>& lines, int16_t location) {
  if (lines.size() < pcboard_dat_line::lines_needed) throw RunTimeFailure{error_number::input_past_end, location};
  s.users_file_path = lines[pcboard_dat_line::users_file - 1];
  const bool no_instruction = s.sysop_flag.empty() || s.sysop_flag == " ";
  if (leading_number(lines[pcboard_dat_line::exit_to_dos - 1]) == -1.0 && no_instruction) s.sysop_flag = "X";
}

}  // namespace velmor
