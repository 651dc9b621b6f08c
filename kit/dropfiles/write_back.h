// The drop-file write-back at the end of a session: the drop file that was read is written again.
#pragma once
#include "kit/kit.h"

namespace velmor {

// Writes the session record back into the drop file by the writer of kit.session.drop_file_kind's
// row; a row without one writes nothing. False when no row has the kind (none: no drop file was
// read), which session end reports to the sysop.
bool write_back_drop_file(Kit& kit);

}  // namespace velmor
