// Opening the caller's line, as start-up and the port re-initialisation do it.
#pragma once
#include "kit/kit.h"

namespace velmor {

// The line the caller is on: com_port, the standard handles with "/FD", or without it the serial or
// telnet descriptor that DOOR32.SYS hands over, where it names one.
LineSettings caller_line_settings(const Kit& kit);

// Opens the line on com_port (standard handles with "/FD"; without it, the serial or telnet
// descriptor that DOOR32.SYS hands over, where it names one); a standard-handles driver that does
// not answer shows "Fossil driver not initialized!" for 5 seconds and the door goes on. A
// handed-over descriptor that is not open raises RunTimeFailure{52, 33}.
void open_caller_line(Kit& kit);

// Tells the line how long from now a send may go on: the inactivity limit, or the time the caller
// has left when that is shorter. Then the caller counts as hung up, however slowly it still reads.
// Called whenever the door has just seen the caller (each pass of the input loop, after the shell).
void update_send_limit(Kit& kit);

}  // namespace velmor
