// Location numbers of the drop-file code that belong to no one text format, as the error routine
// reports them (at_location in pure/exit_and_failure.h gives a failure its location). Each text
// format's own header adds its reading and writing locations to drop_location.
#pragma once
#include <cstdint>

#include "pure/exit_and_failure.h"

namespace velmor {

namespace drop_location {
constexpr int16_t door32_handle = 33;  // opening the caller's line on the descriptor DOOR32.SYS names
// PCBoard's files: the drop file (PCBOARD.SYS, or USERS.SYS with the PCBOARD.SYS beside it), the
// PCBOARD.DAT beside it and the caller's record of the USERS file.
constexpr int16_t pcboard_sys = 50;
constexpr int16_t users_sys = 60;
constexpr int16_t pcboard_dat = 55;
constexpr int16_t users_file = 56;
// The PCBoard write-back, one per file it writes; an overflow of a one-byte field is reported at the
// record it would have gone into.
constexpr int16_t pcboard_sys_write = 51;
constexpr int16_t users_file_write = 57;
constexpr int16_t users_sys_write = 61;
}  // namespace drop_location

}  // namespace velmor
