// Kit start-up: the command line, the kit's lines of the configuration file, the drop file, and the
// caller's line. Afterwards the session record is complete and the configuration file is still
// open after the kit's lines, for the door's own.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace velmor {

// command_line is the door's command tail (the arguments joined by blanks).
void kit_startup(Kit& kit, std::string_view command_line);

// The steps of start-up that a check of the node runs on its own as well:
// The configuration file's lines; error 53 or, with fewer than the kit's four, 62, at location 10.
std::vector<std::string> configuration_lines(Kit& kit, const std::string& name);
// The kit's four lines into the kit: drop_file_path (markers replaced), the board's and sysop's names.
void take_kit_lines(Kit& kit, const std::vector<std::string>& lines);
// The kind of drop file the end of the path names, in any case; drop_kind::none when none fits.
int16_t drop_file_kind_of(std::string_view drop_file_path);
// The configuration file positioned after the kit's lines: four, and six when line 1 names a
// GTUSER.BBS (fewer when the file ends first).
ConfigFile configuration_after_kit_lines(std::vector<std::string> lines);
// The DOOR.SYS that is read before a USERINFO.DAT: the one in its folder.
std::string door_sys_beside_userinfo_dat(std::string_view userinfo_dat_path);
// Runs the reader of the drop file's kind (from kit.config.file, GTUSER.BBS's port and node lines);
// the configuration-error screen when there is none.
void read_drop_file(Kit& kit);

// Replaces the first "%PCBDRIVE%", "%PCBDIR%", "%PCBNODE%" and "%WCNODEID%", in this order, by the
// values of those environment variables (empty when unset); then every "%NAME%" of another
// variable that is set (SBBSNODE, a node number a BBS package sets) by its value; one that is not
// set stays as written. Markers may be written in any case; the rest of the path keeps its own.
std::string replace_environment_markers(Kit& kit, std::string path);

}  // namespace velmor
