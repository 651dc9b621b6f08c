// Waiting: the tick delay and a wait that a local key cuts short.
#pragma once
#include <cstdint>

#include "kit/kit.h"

namespace velmor {

// Waits seconds x 18 BIOS timer ticks (about 0.99 s a unit); 0 returns at once.
void tick_delay(Kit& kit, int16_t seconds);

// Waits the given seconds of delay, or less when a key is pressed on the local keyboard (the key is
// taken). True when a key cut the wait short.
bool wait_or_local_key(Kit& kit, int16_t seconds);

}  // namespace velmor
