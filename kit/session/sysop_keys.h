// The sysop's keys on the local keyboard while the door waits for input.
#pragma once
#include <span>

#include "kit/kit.h"
#include "kit/screen/sysop_key.h"
#include "pure/key.h"

namespace velmor {

// The table of the sysop's keys: one row each, read by the key dispatch and by the legend.
std::span<const SysopKey> sysop_keys();

// Acts on a local key; true when it ends the current input call at once (ESC during a chat).
bool serve_sysop_key(Kit& kit, Key key);

// F9: switches the local display off (the sysop's terminal goes blank, while the local screen's cells
// still follow the caller's screen) or on again (that screen as it stands, with the status lines).
void toggle_local_display(Kit& kit);

}  // namespace velmor
