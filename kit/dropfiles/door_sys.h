// DOOR.SYS: the 52-line text drop file. Reading takes the lines into the session record (lines the
// door does not interpret go to kept_lines); writing turns the record back into the file's text with
// the caller's current minutes left and the sysop's changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Its locations in the error table: reading it, and writing it back.
namespace drop_location {
constexpr int16_t door_sys = 30;
constexpr int16_t door_sys_write = 31;
}  // namespace drop_location

constexpr size_t door_sys_lines = 52;

// Takes the file's lines (as split, untrimmed; lines past 52 are kept as read, missing ones read as empty
// text and as 0). `now` gives the login time when line 44 is empty. A number that does not fit its
// field raises RunTimeFailure{6, 30}.
void parse_door_sys(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

// The file's new text, every line ended by CR LF: lines 1 to 32, then line 33 unless its kept text
// is empty, then lines 34 to 52 unless kept line 34 is empty; a file with lines past 52 gets all 52
// and those lines as read.
std::string door_sys_text(const SessionRecord& s);

}  // namespace velmor
