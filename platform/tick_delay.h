// Waiting in the PC's unit: 18 BIOS timer ticks make one "second" of delay (about 0.99 s).
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace velmor {

// The milliseconds of a delay of the given seconds.
int64_t delay_ms(int16_t seconds);

// Waits seconds x 18 BIOS timer ticks; 0 returns at once.
void tick_delay(Platform& os, int16_t seconds);

// A pause of seconds x 18 ticks for the sysop to read the local screen: none when there is no
// screen to read (Platform::screen_problem: a headless door has nobody to wait for, and its caller
// would only see a blank screen meanwhile).
void local_screen_pause(Platform& os, int16_t seconds);

// Waits the given seconds of delay, or less when a key is pressed on the local keyboard (the key is
// taken). True when a key cut the wait short. Like local_screen_pause, it does not wait when the
// local screen is not shown.
bool wait_or_local_key(Platform& os, int16_t seconds);

}  // namespace velmor
