// DOOR32.SYS: the 11-line text drop file of today's BBS packages. Besides the caller it says how the
// caller is connected (line 1) and which descriptor the door inherits for that line (line 2). It is
// only read: no BBS reads it back, so the door never rewrites it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"
#include "platform/clock.h"

namespace velmor {

// Its location in the error table: reading it (it is never written back).
namespace drop_location {
constexpr int16_t door32_sys = 32;
}  // namespace drop_location

constexpr size_t door32_sys_lines = 11;

// Line 1, how the BBS connects the caller.
namespace comm_type {
constexpr int16_t local = 0;
constexpr int16_t serial = 1;
constexpr int16_t telnet = 2;
}  // namespace comm_type

// Takes the file's lines (as split, untrimmed; lines past 11 are ignored, missing ones read as empty
// text and as 0, a missing handle as none). Comm type 0 makes the session local. The login time is
// `now`, since the file does not give it. The user record number and the minutes left (lines 5 and
// 9) are held at their field's limits when they do not fit; any other number that does not fit its
// field raises RunTimeFailure{6, 32}.
void parse_door32_sys(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now);

}  // namespace velmor
