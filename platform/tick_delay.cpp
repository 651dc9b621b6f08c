/*
 * Turns seconds of 18 ticks into milliseconds and waits them out, in one sleep or until a local
 * key.
 */
#include "platform/tick_delay.h"

namespace velmor {

// Multiplying first keeps the fraction: 1 second is 180000 / 182 = 989 ms.
int64_t delay_ms(int16_t seconds) { return seconds * int64_t{ticks_per_second} * 10000 / 182; }

void tick_delay(Platform& os, int16_t seconds) {
  if (seconds <= 0) return;
  os.sleep_ms(static_cast<int>(delay_ms(seconds)));
}

void local_screen_pause(Platform& os, int16_t seconds) {
  if (os.screen_problem().empty()) tick_delay(os, seconds);
}

bool wait_or_local_key(Platform& os, int16_t seconds) {
  if (!os.screen_problem().empty()) return false;
  const int64_t until = os.monotonic_ms() + delay_ms(seconds);
  for (;;) {
    if (os.local_read_key()) return true;
    // Worked out anew from the fixed end, since a wait may return without a key.
    const int64_t left = until - os.monotonic_ms();
    if (left <= 0) return false;
    os.wait_for_input(static_cast<int>(left), false);
  }
}

}  // namespace velmor
