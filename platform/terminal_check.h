// Whether the door's own terminal can show the sysop's local screen, asked without taking it over.
#pragma once
#include <string>

namespace velmor {

// Why the terminal on the standard handles cannot show the local screen ("" when it can): no
// terminal there, TERM unset, unknown or without cursor addressing, or smaller than 80 x 25.
std::string local_screen_problem();

// Why the terminal on standard output is too small for the local screen ("" when it is not, or
// when it gives no size); it asks the size alone, so it may be asked while curses holds the terminal.
std::string terminal_size_problem();

}  // namespace velmor
