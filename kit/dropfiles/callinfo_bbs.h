// CALLINFO.BBS: the 36-line text drop file. Reading takes the lines into the session record (the
// lines the door does not interpret go to kept_lines); writing turns the record back into all 36
// lines, with the caller's minutes left and used now and the sysop's changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Its locations in the error table: reading it, and writing it back.
namespace drop_location {
constexpr int16_t callinfo_bbs = 20;
constexpr int16_t callinfo_bbs_write = 21;
}  // namespace drop_location

constexpr size_t callinfo_bbs_lines = 36;

// Takes the file's lines (as split, untrimmed; lines past 36 are kept as read, missing ones read as
// empty text and as 0). `now` is the login time when line 11 gives no time of day. A minutes value
// or security level that does not fit its field raises RunTimeFailure{6, 20}.
void parse_callinfo_bbs(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

// The file's new text: 36 lines, then any lines past them as read, each ended by CR LF. Line 2 is
// the local code 5 for a local session, else as read.
std::string callinfo_bbs_text(const SessionRecord& s);

}  // namespace velmor
