// USERINFO.DAT: the 19-line text drop file that comes with a DOOR.SYS in the same folder. The
// DOOR.SYS is read first; USERINFO.DAT's lines then replace what they name. Only USERINFO.DAT is
// written back, with the caller's minutes left now and the sysop's changes.
#pragma once
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"

namespace velmor {

constexpr size_t userinfo_dat_lines = 19;

// Takes the file's lines (as split, untrimmed; lines past 19 are ignored, missing ones read as empty
// text and as 0) over what the DOOR.SYS gave. A minutes value that does not fit its field raises
// RunTimeFailure{6, 75}.
void parse_userinfo_dat(SessionRecord& s, const std::vector<std::string>& lines);

// The file's new text: 19 lines, each ended by CR LF.
std::string userinfo_dat_text(const SessionRecord& s);

}  // namespace velmor
