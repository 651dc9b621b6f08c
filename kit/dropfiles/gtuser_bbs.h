// GTUSER.BBS: a single line of words that the BBS writes for the door and never reads back. It
// names the caller, the speed, the graphics, the minutes and the login time; the port and the node
// come from the configuration instead.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Its location in the error table: reading it (it is never written back).
namespace drop_location {
constexpr int16_t gtuser_bbs = 45;
}  // namespace drop_location

// Takes the file's first line (the others are not read). `now` gives the minutes passed since the
// login. A line of fewer than nine blanks raises RunTimeFailure{5, 45}; minutes that do not fit
// their field RunTimeFailure{6, 45}.
void parse_gtuser_bbs(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

// The row's reader: the port and the node from configuration lines 5 and 6 (kit.config.file), where
// the file has them, each at least 1; then the file.
void read_gtuser_bbs(Kit& kit, const DropFileFormat& format);

}  // namespace velmor
