// The drop-file write-back at the end of a session: the drop file that was read is written again.
#pragma once
#include "kit/kit.h"

namespace velmor {

// Writes the session record back into the drop file of kit.session.drop_file_kind. False when the
// kind has no writer (0: no drop file was read), which session end reports to the sysop.
bool write_back_drop_file(Kit& kit);

}  // namespace velmor
