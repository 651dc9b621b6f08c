// Lines centred on a row of their own, as the door's title and exit screens place them, for callers
// whose terminal can be positioned and for those whose text just runs on.
#pragma once
#include <string_view>

#include "kit/kit.h"
#include "kit/screen/output.h"

namespace velmor {

// Writes the text centred on options.row (its column and centring are set here). An ANSI caller gets
// it placed there. A plain-text caller cannot be placed: they get line ends down to that row (just
// one when the cursor is on it or below it and its row already holds text) and blanks in front that
// centre the text, so that the line stands on its own, as the farewell lines do.
void output_centred_on_row(Kit& kit, std::string_view text, OutputOptions options);

}  // namespace velmor
