// USERINFO.DAT: the 19-line text drop file that comes with a DOOR.SYS in the same folder. The
// DOOR.SYS is read first; USERINFO.DAT's lines then replace what they name. Only USERINFO.DAT is
// written back, with the caller's minutes left now and the sysop's changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/dropfiles/session_record.h"

namespace velmor {

// Its locations in the error table: reading it, and writing it back.
namespace drop_location {
constexpr int16_t userinfo_dat = 75;
constexpr int16_t userinfo_dat_write = 76;
}  // namespace drop_location

constexpr size_t userinfo_dat_lines = 19;

// Takes the file's lines (as split, untrimmed; lines past 19 are kept as read, missing ones read as empty
// text and as 0) over what the DOOR.SYS gave. A minutes value that does not fit its field raises
// RunTimeFailure{6, 75}.
void parse_userinfo_dat(SessionRecord& s, const std::vector<std::string>& lines);

// The file's new text: 19 lines, then any lines past them as read, each ended by CR LF.
std::string userinfo_dat_text(const SessionRecord& s);

// The DOOR.SYS that is read before a USERINFO.DAT: the one in its folder.
std::string door_sys_beside_userinfo_dat(std::string_view userinfo_dat_path);

// The row's reader: the DOOR.SYS beside it as DOOR.SYS's row reads it, then USERINFO.DAT itself.
void read_userinfo_dat(Kit& kit, const DropFileFormat& format);
// What --check looks at before the reader runs: that DOOR.SYS.
bool check_userinfo_dat_files(Kit& kit, const DropFileFormat& format, const FilesBesideCheck& check);

}  // namespace velmor
