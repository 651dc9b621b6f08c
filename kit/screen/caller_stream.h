// The caller's copy of everything: bytes to the line, never in a local session.
#pragma once
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace velmor {

// What ends every ANSI text the kit sends: the caller's terminal back in its plain colour.
inline const std::string ansi_reset = esc_string + "[0m";

// Sends bytes to the caller unless the session is local, then lets the kit act on a hang-up. The
// colour an echo left in force is ended first, and the caller's cursor is no longer known.
void send_to_caller(Kit& kit, std::string_view bytes);

// Sends an echo's bytes as they are, after which the caller's terminal holds what `after` says.
void send_echo_to_caller(Kit& kit, std::string_view bytes, const CallerEcho& after);

}  // namespace velmor
