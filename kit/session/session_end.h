// The two ways every run ends: session end (orderly) and the error routine (after a failure).
#pragma once
#include <cstdint>
#include <functional>

#include "kit/kit.h"

namespace velmor {

// Why a session ends. The caller is thanked when the door ends it in order; a caller whose
// line dropped cannot read a farewell, and a door that refuses to run has nothing to thank for.
enum class SessionEndReason {
  caller_left,   // the caller chose to leave
  caller_idle,   // the keyboard timeout
  time_used_up,  // the caller's time ran out
  sysop_dumped,  // the sysop's F8
  carrier_lost,  // the caller hung up
  dos_too_old,   // start-up refused the DOS version
};

// Says goodbye when the reason calls for it, writes the drop file back, releases the line and ends
// the program with exit code 0 (by throwing ProgramExit).
[[noreturn]] void session_end(Kit& kit, SessionEndReason reason);

// Shows the failure on the local screen, appends its line to TAMBLN.ERR, gives it to the sysop's logs
// (with what to do, for a caller's line that could not be opened) and ends the program with exit
// code 0, or 1 when start-up had not begun the visit; nothing is written back.
[[noreturn]] void error_routine(Kit& kit, int16_t number, int16_t location);

// The "ERROR!" banner in big letters on a cleared local screen, with a beep; the caller writes the
// message on row 20 under it.
void error_banner(Kit& kit);

// Runs the program's body and turns how it ended into the exit code: ProgramExit gives its code, a
// RunTimeFailure (or any other failure) goes to the error routine first. A refusal to serve (exit
// code 1) under /FD tells the caller on the standard handles one line first.
int run_with_endings(Kit& kit, const std::function<void()>& body);

}  // namespace velmor
