// The sysop's status lines on rows 24 and 25 of the local screen; never sent to the caller.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "kit/kit.h"
#include "kit/screen/sysop_key.h"

namespace velmor {

// Recomputes the session's minutes used and left; when the local display is on, redraws the
// caller status on rows 24 and 25.
void status_refresh(Kit& kit);

// Switches rows 24 and 25 between the legend of the sysop keys (the table's rows) and the caller status.
void legend_toggle(Kit& kit, std::span<const SysopKey> keys);

// The times-on count as the status line writes it: 1,234 and 12,345; " 5 " below 10.
std::string times_on_text(int16_t times_on);

}  // namespace velmor
