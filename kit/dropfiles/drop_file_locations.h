// Location numbers of the drop-file code, as the error routine reports them (at_location in
// pure/exit_and_failure.h gives a failure its location).
#pragma once
#include <cstdint>

#include "pure/exit_and_failure.h"

namespace velmor {

namespace drop_location {
// The codes of the missing-drop-file check, one per reader.
constexpr int16_t callinfo_bbs = 20;
constexpr int16_t door_sys = 30;
constexpr int16_t door32_sys = 32;
constexpr int16_t dorinfo_def = 40;
constexpr int16_t gtuser_bbs = 45;
constexpr int16_t pcboard_sys = 50;
constexpr int16_t tribbs_sys = 73;
constexpr int16_t userinfo_dat = 75;
constexpr int16_t sfdoors_dat = 120;
// Further steps that can fail: the text write-backs one past their readers' codes.
constexpr int16_t callinfo_bbs_write = 21;
constexpr int16_t door_sys_write = 31;
constexpr int16_t door32_handle = 33;  // opening the caller's line on the descriptor DOOR32.SYS names
constexpr int16_t dorinfo_def_write = 41;
constexpr int16_t tribbs_sys_write = 74;
constexpr int16_t userinfo_dat_write = 76;
constexpr int16_t sfdoors_dat_write = 121;
constexpr int16_t pcboard_dat = 55;
constexpr int16_t users_file = 56;
constexpr int16_t users_sys = 60;
// The PCBoard write-back, one per file it writes; an overflow of a one-byte field is reported at the
// record it would have gone into.
constexpr int16_t pcboard_sys_write = 51;
constexpr int16_t users_file_write = 57;
constexpr int16_t users_sys_write = 61;
}  // namespace drop_location

}  // namespace velmor
