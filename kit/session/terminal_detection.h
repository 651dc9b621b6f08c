// Asks the caller's terminal whether it takes ANSI sequences.
#pragma once
#include "kit/kit.h"

namespace velmor {

// Sends the cursor-position request up to twice, each waiting at most 2 seconds for its answer; a "["
// in the answer sets ansi_flag. It returns as soon as the answer is complete, and none of the answer
// is left for the input that follows. A local session is always ANSI. The drop file's setting stays
// when nothing answers.
void terminal_detection(Kit& kit);

}  // namespace velmor
