// The session record: who the caller is, how the caller is connected and how long the caller may
// stay. One drop-file reader fills it at start-up; the write-back turns it into the same file again.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmor {

// Which drop file was read: the kind of a row of the table of formats (drop_file_formats.cpp),
// numbered as the door has always numbered them (5 names none); a new format takes the next number.
enum class DropKind : int16_t {
  none = 0,
  pcboard_sys = 1,
  users_sys = 2,
  door_sys = 3,
  callinfo_bbs = 4,
  dorinfo_def = 6,
  sfdoors_dat = 7,
  userinfo_dat = 8,
  gtuser_bbs = 9,
  tribbs_sys = 10,
  door32_sys = 11,
};

struct SessionRecord {
  // Core fields.
  std::string drop_file_path;
  DropKind drop_file_kind = DropKind::none;
  std::string user_name;
  std::string first_name;
  int32_t security_level = 0;
  std::string connect_speed;
  int16_t com_port = 0;
  int16_t node_number = 0;
  // The yes/no fields; each reader and writer turns them into its file's own form.
  bool local_session = false;  // no caller on the line: the caller sits at the BBS machine
  bool local_display = false;  // the door's output shows on the local screen too
  bool ansi_flag = false;      // the caller's terminal takes ANSI sequences
  bool colour_flag = false;    // and colour
  bool error_corrected = false;
  bool printer_flag = false;
  bool page_bell_flag = false;
  bool caller_alarm_flag = false;
  std::string sysop_flag;
  std::string login_time_text;
  int16_t login_minute = 0;
  int16_t minutes_left_at_start = 0;
  int16_t minutes_used = 0;
  int16_t minutes_left = 0;
  int16_t time_adjustment = 0;
  int16_t door_start_minute = 0;
  int16_t times_on = 0;
  int32_t uploads = 0;
  int32_t downloads = 0;
  std::string last_date_on;

  // Fields that several drop files carry and the door itself does not use.
  std::string last_name;
  std::string alias_name;
  std::string city;
  std::string password;
  std::string home_phone;
  std::string data_phone;
  std::string birth_date;
  std::string user_comment;
  int16_t user_record_number = 0;
  std::string locked_speed;
  std::string com_port_text;
  std::string graphics_text;
  int16_t page_length = 0;
  std::string expert_mode;
  std::string default_protocol;
  std::string last_scan_date;
  std::string expiration_date;
  std::string bbs_name;
  std::string conferences_registered;
  int32_t daily_download_k = 0;
  int32_t daily_download_k_max = 0;
  int32_t files_downloaded_today = 0;
  int32_t k_uploaded = 0;
  int32_t k_downloaded = 0;
  int32_t messages_left = 0;

  // DOOR32.SYS only: how the BBS connects the caller (0 local, 1 serial, 2 telnet) and the
  // descriptor it hands the door for that line (-1: none).
  int16_t comm_type = 0;
  int32_t comm_handle = -1;

  // PCBoard only.
  std::string users_file_path;
  int32_t download_allowance_bytes = 0;
  int16_t previous_minutes_today = 0;
  std::string language;
  std::string node_chat_status;
  int16_t users_sys_version = 0;
  int32_t daily_download_bytes = 0;
  int16_t last_conference = 0;
  int32_t total_download_bytes = 0;
  int32_t total_upload_bytes = 0;
  int16_t delete_flag = 0;
  int32_t messages_read = 0;
  std::string pcboard_sys_record;  // 128 bytes as read
  std::string users_record;        // 400 bytes as read
  std::string users_sys_record;    // 258 or 285 bytes as read

  // Lines of a text drop file that the door does not interpret, by line number, for the write-back.
  // Lines read as numbers are kept as their decimal text.
  std::map<int, std::string> kept_lines;
  // Number lines whose value did not fit the field (held at its limit), as read: written back so.
  std::map<int, std::string> unfit_number_lines;
  // The lines a text drop file has after those of its table (Synchronet's TRIBBS.SYS adds the alias),
  // as read: written back after the table's.
  std::vector<std::string> lines_past_table;
};

}  // namespace velmor
