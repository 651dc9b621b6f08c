// DORINFOx.DEF: the 13-line text drop file, x being the node number. Reading takes the lines into
// the session record (the lines the door does not interpret go to kept_lines); writing turns the
// record back into the file with the caller's minutes left now and the sysop's changes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The node that the x of a path's DORINFOx.DEF gives, as the BBS packages write it: 1 to 9 as
// themselves; ENiGMA½'s 0 for node 10 and a small letter in a name of capitals for 11 and up
// (DORINFOa.DEF is 11); Synchronet's node in hexadecimal, in the case of the rest of the name
// (DORINFOA.DEF is 10, DORINFO10.DEF 16); DORINFO.DEF, which names none, is 1. None when the path's
// last name is no DORINFOx.DEF. The table's row matches by it, so the kind and the node agree.
std::optional<int16_t> dorinfo_node_of_name(std::string_view path);
bool names_dorinfo_def(std::string_view path);

// Takes the file's lines (as split, untrimmed; lines past 13 are kept as read, missing ones read as empty
// text and as 0). The node comes from the x of s.drop_file_path, the login time from `now`. A
// minutes value or security level that does not fit its field raises RunTimeFailure{6, 40}.
void parse_dorinfo_def(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

// The file's new text, every line ended by CR LF: lines 1 to 12, then line 13 unless its kept text
// is empty and no line follows it, then any lines past 13 as read.
std::string dorinfo_def_text(const SessionRecord& s);

}  // namespace velmor
