// The caller-input routine: the only place where the door waits for a key. It reads a line (or one
// key) from the caller's line and the local keyboard at once, echoes it on both screens, and while
// it waits runs the time checks, refreshes the status lines and serves the sysop's keys.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"

namespace velmor {

// Reads a reply into kit.input.last_input. max_length 0 or less: no limit; time_limit: after more than
// its absolute value in seconds the call gives up with the reply "-1" (0: never); auto_return 1 ends
// the call when the reply is full; echo 1 shows the typed characters. The prompt is shown once, with
// markup, at (prompt_row, prompt_col).
void caller_input(Kit& kit, const int16_t& max_length, const int32_t& time_limit, const int16_t& echo_fore,
                  const int16_t& echo_back, const int16_t& auto_return, const std::string& prompt,
                  const int16_t& prompt_fore, const int16_t& prompt_back, const int16_t& prompt_row,
                  const int16_t& prompt_col, const int16_t& echo);

// Stores the key's code in kit.input.last_key_code: first character in the low byte, second in the high.
void decode_key(Kit& kit, const std::string& key);

// 1: discards what the caller's line has received; 2: what waits on the local keyboard; else both.
void input_flush(Kit& kit, const int16_t& which);

}  // namespace velmor
