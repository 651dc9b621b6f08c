// The caller's copy of everything: bytes to the line, never in a local session, and the characters
// the caller types. Both ways pass here alone, so this is where a caller whose terminal shows UTF-8
// is translated for; the local screen, the watcher and every file stay in CP437.
#pragma once
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace velmor {

// What ends every ANSI text the kit sends: the caller's terminal back in its plain colour.
inline const std::string ansi_reset = esc_string + "[0m";

// Sends bytes to the caller unless the session is local (in UTF-8 for a UTF-8 caller), then lets
// the kit act on a hang-up. The colour an echo left in force is ended first, and the caller's cursor
// is no longer known.
void send_to_caller(Kit& kit, std::string_view bytes);

// Sends an echo's bytes as they are, after which the caller's terminal holds what `after` says.
void send_echo_to_caller(Kit& kit, std::string_view bytes, const CallerEcho& after);

// The next character the caller typed as its CP437 code 1..255, or 0 when none has come whole. A
// UTF-8 caller's character is one key however many bytes it takes, and none when CP437 has no code
// for it (as the local keyboard takes characters).
int read_from_caller(Kit& kit);

}  // namespace velmor
