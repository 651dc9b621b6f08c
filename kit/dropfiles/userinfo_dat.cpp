/*
 * Builds one session from two files and produces the new text of one. The DOOR.SYS values go in
 * first and this file's lines are laid over them, so the order decides which value wins. One rule
 * table drives both reading and writing, which keeps the two in step.
 */
#include "kit/dropfiles/userinfo_dat.h"

#include <array>

#include "kit/dropfiles/drop_text.h"
#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/dropfiles/text_drop_files.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

using namespace line_rule;

// Lines 1 to 19, in order; line 6 gives the login time as well.
constexpr std::array<LineRule, userinfo_dat_lines> line_rules{
    text(&S::user_name),          // 1
    text(&S::connect_speed),      // 2
    kept_text,                    // 3
    kept_text,                    // 4
    yes_no(&S::error_corrected),  // 5
    kept_text,                    // 6
    kept_text,                    // 7
    minutes_left,                 // 8
    kept_text,                    // 9
    kept_int16,                   // 10
    kept_int16,                   // 11
    kept_text,                    // 12
    kept_int16,                   // 13
    kept_text,                    // 14
    text(&S::alias_name),         // 15
    kept_text,                    // 16
    kept_int32,                   // 17
    kept_int32,                   // 18
    text(&S::last_scan_date),     // 19
};

}  // namespace

void parse_userinfo_dat(SessionRecord& s, const std::vector<std::string>& lines) {
  take_lines(s, lines, line_rules, {.location = drop_location::userinfo_dat});
  // A line starting "14:35" gives 14 * 60 + 35 = 875. Trimming matters because the minutes come
  // from the last two characters: "9:05 " would otherwise yield "5 ".
  s.login_time_text = trim_blanks(text_mid(kept_line(s, 6), 1, 5));
  s.login_minute = minutes_of_time_text(s.login_time_text);
}

std::string userinfo_dat_text(const SessionRecord& s) { return drop_file_text(s, written_lines(s, line_rules)); }

std::string door_sys_beside_userinfo_dat(std::string_view userinfo_dat_path) {
  // 12 is the length of the name USERINFO.DAT, which ends the path.
  return path_beside(userinfo_dat_path, 12, "DOOR.SYS");
}

void read_userinfo_dat(Kit& kit, const DropFileFormat& format) {
  SessionRecord& s = kit.session;
  const std::string path = s.drop_file_path;
  // The DOOR.SYS read works on drop_file_path, so the field is switched for it and restored before
  // USERINFO.DAT is opened.
  s.drop_file_path = door_sys_beside_userinfo_dat(path);
  read_drop_file_as(kit, DropKind::door_sys);
  s.drop_file_path = path;
  s.drop_file_kind = format.kind;  // only USERINFO.DAT is written back
  read_text_drop_file(kit, format.read_location, without_clock<parse_userinfo_dat>);
}

bool check_userinfo_dat_files(Kit& kit, const DropFileFormat&, const FilesBesideCheck& check) {
  // Sharing the reader's path function keeps both on the same file.
  return check.present("the DOOR.SYS read before it,", door_sys_beside_userinfo_dat(kit.session.drop_file_path));
}

}  // namespace velmor
