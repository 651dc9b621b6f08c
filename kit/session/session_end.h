// The two ways every run ends: session end (orderly) and the error routine (after a failure).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "kit/kit.h"

namespace velmor {

// Says goodbye when reason is "Y" (either case), writes the drop file back, releases the line and
// ends the program with exit code 0 (by throwing ProgramExit).
[[noreturn]] void session_end(Kit& kit, std::string_view reason);

// Shows the failure on the local screen, appends its line to TAMBLN.ERR and ends the program with
// exit code 0; nothing is written back.
[[noreturn]] void error_routine(Kit& kit, int16_t number, int16_t location);

// The "ERROR!" banner in big letters on a cleared local screen, with a beep; the caller writes the
// message on row 20 under it.
void error_banner(Kit& kit);

// Runs the program's body and turns how it ended into the exit code: ProgramExit gives its code, a
// RunTimeFailure (or any other failure) goes to the error routine first.
int run_with_endings(Kit& kit, const std::function<void()>& body);

}  // namespace velmor
