// The caller's copy of everything: bytes to the line, never in a local session.
#pragma once
#include <string_view>

#include "kit/kit.h"

namespace velmor {

// Sends bytes to the caller unless the session is local, then lets the kit act on a hang-up.
void send_to_caller(Kit& kit, std::string_view bytes);

}  // namespace velmor
