// Opening the caller's line, as start-up and the port re-initialisation do it.
#pragma once
#include <string>

#include "kit/kit.h"

namespace velmor {

// Where a failure to open the serial port that the drop file names is reported (the descriptor that
// DOOR32.SYS names is drop_location::door32_handle, 33).
inline constexpr int16_t serial_port_location = 34;

// The line the caller is on: com_port, the standard handles with "/FD", or without it the serial or
// telnet descriptor that DOOR32.SYS hands over (comm type 1 or 2), whatever number it names.
LineSettings caller_line_settings(const Kit& kit);

// Opens the line on com_port (standard handles with "/FD"; without it, the serial or telnet
// descriptor that DOOR32.SYS hands over); a standard-handles driver that does not answer shows
// "Fossil driver not initialized!" for 5 seconds and the door goes on. A handed-over descriptor
// that is not open (or a negative number) raises RunTimeFailure{52, 33}; a serial port whose device
// cannot be opened raises the open's failure at 34, so that no caller is served on a line that is
// not there.
void open_caller_line(Kit& kit);

// What the sysop should do about a failure to open the caller's line, in one sentence for the
// sysop's log; "" for a failure elsewhere.
std::string line_failure_advice(Kit& kit, int16_t location);

// Tells the line how long from now a send may go on: the inactivity limit, or the time the caller
// has left when that is shorter. Then the caller counts as hung up, however slowly it still reads.
// Called whenever the door has just seen the caller (each pass of the input loop, after the shell).
void update_send_limit(Kit& kit);

}  // namespace velmor
