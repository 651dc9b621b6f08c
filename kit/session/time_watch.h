// The watches that give the line back to the BBS: the caller's time limit, inactivity and carrier.
#pragma once
#include <cstdint>

#include "kit/kit.h"

namespace velmor {

// Runs once per pass of the caller-input loop: ends the session after the inactivity limit or when
// fewer than 2 minutes are left, and re-opens a silent remote line at 50-55 and 110-115 idle seconds.
void time_check(Kit& kit, int32_t& last_activity);

// The caller hung up: a local notice, then session end without farewell lines. Never returns,
// except when it is already running (its own screen clearing met the dead line).
void carrier_lost_handling(Kit& kit);

// Acts on the line's carrier-loss notice when it is switched on and a hang-up has been seen (in a
// local session: when a hang-up signal arrived).
void check_carrier_notice(Kit& kit);

}  // namespace velmor
