// The sysop's status lines on rows 24 and 25 of the local screen; never sent to the caller.
#pragma once
#include "kit/kit.h"

namespace velmor {

// Recomputes the session's minutes used and left; when the local display is on, redraws the
// caller status on rows 24 and 25.
void status_refresh(Kit& kit);

}  // namespace velmor
