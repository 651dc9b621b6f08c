// Asks the caller's terminal whether it takes ANSI sequences, and whether it shows UTF-8.
#pragma once
#include <optional>
#include <string>

#include "kit/kit.h"

namespace velmor {

// What VELMOR_CHARSET asks for: the probe's finding ("auto", empty or unset), or a character set
// the sysop fixed. A value that is none of the words, in any case, is not understood and acts as auto.
enum class CharsetChoice : uint8_t { automatic, cp437, utf8, not_understood };

CharsetChoice charset_choice(const std::optional<std::string>& value);

// Sends the cursor-position request up to twice, each waiting at most 2 seconds for its answer; a "["
// in the answer sets ansi_flag. It returns as soon as the answer is complete, and none of the answer
// is left for the input that follows. A local session is always ANSI. The drop file's setting stays
// when nothing answers.
//
// Then the caller's character set, unless VELMOR_CHARSET fixes it: a caller whose terminal gave a
// whole cursor report (row and column) is probed once, within the same 2-second limit. The cursor
// goes to column 1 of its row ("\r"), the UTF-8 form of a letter (2 bytes) and the request follow;
// column 2 in the answer means the terminal showed one character, UTF-8. Any other answer, or none,
// keeps CP437. The probe's cells are blanked and the cursor put back where the first report had it.
// A caller who gave no whole report is not probed and gets CP437, so waits no longer than before.
void terminal_detection(Kit& kit);

}  // namespace velmor
