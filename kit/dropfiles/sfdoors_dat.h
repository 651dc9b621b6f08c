// SFDOORS.DAT: the 33-line text drop file. Reading takes the lines into the session record (the
// lines the door does not interpret go to kept_lines); writing turns the record back into the file
// with the caller's minutes left now and the sysop's changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Its locations in the error table: reading it, and writing it back.
namespace drop_location {
constexpr int16_t sfdoors_dat = 120;
constexpr int16_t sfdoors_dat_write = 121;
}  // namespace drop_location

constexpr size_t sfdoors_dat_lines = 33;

// Takes the file's lines (as split, untrimmed; lines past 33 are kept as read, missing ones read as empty
// text and as 0). `now` gives the date of the last call and the login minute. A minutes value or
// security level that does not fit its field raises RunTimeFailure{6, 120}.
void parse_sfdoors_dat(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

// The file's new text, every line ended by CR LF: lines 1 to 32, then line 33 unless its kept text
// is empty and no line follows it, then any lines past 33 as read.
std::string sfdoors_dat_text(const SessionRecord& s);

}  // namespace velmor
