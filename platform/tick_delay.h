// Waiting in the PC's unit: 18 BIOS timer ticks make one "second" of delay (about 0.99 s).
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace velmor {

// The milliseconds of a delay of the given seconds.
int64_t delay_ms(int16_t seconds);

// Waits seconds x 18 BIOS timer ticks; 0 returns at once.
void tick_delay(Platform& os, int16_t seconds);

// Waits the given seconds of delay, or less when a key is pressed on the local keyboard (the key is
// taken). True when a key cut the wait short.
bool wait_or_local_key(Platform& os, int16_t seconds);

}  // namespace velmor
