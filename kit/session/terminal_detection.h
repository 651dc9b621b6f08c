// Asks the caller's terminal whether it takes ANSI sequences.
#pragma once
#include "kit/kit.h"

namespace velmor {

// Sends the cursor-position request up to twice, 2 seconds apart; a "[" in the answer sets ansi_flag.
// A local session is always ANSI. The drop file's setting stays when nothing answers.
void terminal_detection(Kit& kit);

}  // namespace velmor
