// TRIBBS.SYS: the 18-line text drop file, whose lines are taken as they stand (not trimmed) except
// where a line says otherwise. It also names the sysop, replacing the configured name. Writing turns
// the record back into the file with the caller's minutes left now and the sysop's changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/drop_file_formats.h"
#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Its locations in the error table: reading it, and writing it back.
namespace drop_location {
constexpr int16_t tribbs_sys = 73;
constexpr int16_t tribbs_sys_write = 74;
}  // namespace drop_location

constexpr size_t tribbs_sys_lines = 18;

// Takes the file's lines (as split; lines past 18 are kept as read, missing ones read as empty text and
// as 0). `now` gives the login time. Line 18, the sysop's name, stays in kept_lines, trimmed. A
// minutes value or security level that does not fit its field raises RunTimeFailure{6, 73}.
void parse_tribbs_sys(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

// The file's new text: 18 lines, then any lines past them as read (Synchronet's 19th, the
// alias), each ended by CR LF.
std::string tribbs_sys_text(const SessionRecord& s);

// The row's reader: the file, whose sysop's name (line 18), when it has one, replaces the configured
// one.
void read_tribbs_sys(Kit& kit, const DropFileFormat& format);

}  // namespace velmor
