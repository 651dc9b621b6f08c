#include "kit/screen/delay.h"

namespace velmor {
namespace {

// 18 ticks of the 18.2 Hz BIOS timer make one unit of delay.
int64_t delay_ms(int16_t seconds) { return seconds * int64_t{ticks_per_second} * 10000 / 182; }

}  // namespace

void tick_delay(Kit& kit, int16_t seconds) {
  if (seconds <= 0) return;
  kit.os.sleep_ms(static_cast<int>(delay_ms(seconds)));
}

bool wait_or_local_key(Kit& kit, int16_t seconds) {
  const int64_t until = kit.os.monotonic_ms() + delay_ms(seconds);
  for (;;) {
    if (!kit.os.local_read_key().empty()) return true;
    const int64_t left = until - kit.os.monotonic_ms();
    if (left <= 0) return false;
    kit.os.wait_for_input(static_cast<int>(left), false);
  }
}

}  // namespace velmor
