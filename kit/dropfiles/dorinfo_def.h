// DORINFOx.DEF: the 13-line text drop file, x being the node number. Reading takes the lines into
// the session record (the lines the door does not interpret go to kept_lines); writing turns the
// record back into the file with the caller's minutes left now and the sysop's changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Its locations in the error table: reading it, and writing it back.
namespace drop_location {
constexpr int16_t dorinfo_def = 40;
constexpr int16_t dorinfo_def_write = 41;
}  // namespace drop_location

constexpr size_t dorinfo_def_lines = 13;

// Takes the file's lines (as split, untrimmed; lines past 13 are ignored, missing ones read as empty
// text and as 0). The node comes from the x of s.drop_file_path, the login time from `now`. A
// minutes value or security level that does not fit its field raises RunTimeFailure{6, 40}.
void parse_dorinfo_def(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

// The file's new text, every line ended by CR LF: lines 1 to 12, then line 13 unless its kept text
// is empty.
std::string dorinfo_def_text(const SessionRecord& s);

}  // namespace velmor
