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
// The configuration file positioned after the kit's lines: four, or as many as the format that line 1
// names, its markers replaced, takes (six for a GTUSER.BBS); fewer when the file ends first.
ConfigFile configuration_after_kit_lines(Kit& kit, std::vector<std::string> lines);
// Runs the reader of the format that the drop file's name matches (drop_file_formats.h); the
// configuration-error screen when there is none.
void read_drop_file(Kit& kit);

// Replaces the first "%PCBDRIVE%", "%PCBDIR%", "%PCBNODE%" and "%WCNODEID%", in this order, by the
// values of those environment variables (empty when unset); then every "%NAME%" of another
// variable that is set (SBBSNODE, a node number a BBS package sets) by its value; one that is not
// set stays as written. Markers may be written in any case; the rest of the path keeps its own.
std::string replace_environment_markers(Kit& kit, std::string path);

}  // namespace velmor
