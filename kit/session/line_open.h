// Opening the caller's line, as start-up and the port re-initialisation do it.
#pragma once
#include "kit/kit.h"

namespace velmor {

// Opens the line on com_port (standard handles with "/FD"); a standard-handles driver that does not
// answer shows "Fossil driver not initialized!" for 5 seconds and the door goes on.
void open_caller_line(Kit& kit);

}  // namespace velmor
