// Kit start-up: the command line, the kit's lines of the configuration file, the drop file, and the
// caller's line. Afterwards the session record is complete and the configuration file is still
// open after the kit's lines, for the door's own.
#pragma once
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace velmor {

// command_line is the door's command tail (the arguments joined by blanks).
void kit_startup(Kit& kit, std::string_view command_line);

// Replaces the first "%PCBDRIVE%", "%PCBDIR%", "%PCBNODE%" and "%WCNODEID%", in this order, by the
// values of those environment variables (empty when unset); then every "%NAME%" of another
// variable that is set (SBBSNODE, a node number a BBS package sets) by its value; one that is not
// set stays as written. Markers may be written in any case; the rest of the path keeps its own.
std::string replace_environment_markers(Kit& kit, std::string path);

}  // namespace velmor
