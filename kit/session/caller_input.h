// The caller-input routine: the only place where the door waits for a key. It reads a line (or one
// key) from the caller's line and the local keyboard at once, echoes it on both screens, and while
// it waits runs the time checks, refreshes the status lines and serves the sysop's keys.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"
#include "kit/screen/pc_colours.h"

namespace velmor {

// What one call of the caller-input routine reads and how it shows it.
struct InputOptions {
  int16_t max_length = 0;  // the longest reply, wrapped lines counted; 0 or less: no limit
  int32_t time_limit = 0;  // seconds; after more than its absolute value the reply is "-1"; 0: none
  PcColour echo_fore = black;
  PcColour echo_back = black;
  bool auto_return = false;  // a full reply ends the call; otherwise more keys only ring the bell
  std::string prompt = "";   // shown once before waiting, with markup
  PcColour prompt_fore = black;
  PcColour prompt_back = black;
  int16_t prompt_row = 0;  // 0: the cursor row
  int16_t prompt_col = 0;  // 0: the cursor column
  bool echo = true;        // show the typed characters
};

// Reads a reply into kit.input.last_input, while serving the watches, the status lines and the
// sysop's keys.
void caller_input(Kit& kit, const InputOptions& options = {});

// Stores the key's code in kit.input.last_key_code: first character in the low byte, second in the high.
void decode_key(Kit& kit, const std::string& key);

enum class InputSide { caller_line, local_keyboard, both };

// Discards what waits on one side, or on both.
void input_flush(Kit& kit, InputSide side);

}  // namespace velmor
