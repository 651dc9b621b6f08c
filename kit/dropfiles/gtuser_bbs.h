// GTUSER.BBS: a single line of words that the BBS writes for the door and never reads back. It
// names the caller, the speed, the graphics, the minutes and the login time; the port and the node
// come from the configuration instead.
#pragma once
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Takes the file's first line (the others are not read). `now` gives the minutes passed since the
// login. A line of fewer than nine blanks raises RunTimeFailure{5, 45}; minutes that do not fit
// their field RunTimeFailure{6, 45}.
void parse_gtuser_bbs(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

}  // namespace velmor
