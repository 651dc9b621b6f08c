// The caller-input routine: the only place where the door waits for a key. It reads a line (or one
// key) from the caller's line and the local keyboard at once, echoes it on both screens, and while
// it waits runs the time checks, refreshes the status lines and serves the sysop's keys.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"
#include "pure/pc_colours.h"

namespace velmor {

// What one call of the caller-input routine reads and how it shows it.
struct InputOptions {
  int16_t max_length = 0;  // the longest reply, wrapped lines counted; 0 or less: no limit
  int32_t time_limit = 0;  // seconds; after more than its absolute value the call ends; 0: none
  PcColour echo_fore = black;
  PcColour echo_back = black;
  bool auto_return = false;  // a full reply ends the call; otherwise more keys only ring the bell
  std::string prompt = "";   // shown once before waiting, with markup
  PcColour prompt_fore = black;
  PcColour prompt_back = black;
  int16_t prompt_row = 0;       // 0: the cursor row
  int16_t prompt_col = 0;       // 0: the cursor column
  bool echo = true;             // show the typed characters
  bool new_line_at_end = true;  // a reply ended as Enter ends it moves to the next line (a prompt's does not)
};

// How an input call ended.
enum class InputEnding : uint8_t {
  enter,        // the caller or the sysop pressed Enter
  full_length,  // the reply reached its longest with auto_return
  wrap_limit,   // the reply would have needed a twenty-first wrapped line: it ends as at Enter
  timeout,      // the time limit passed
  chat_ended,   // the sysop pressed ESC in a chat
};

struct InputReply {
  std::string text;  // what was typed, wrapped lines joined
  InputEnding ending = InputEnding::enter;
};

// Reads a reply, while serving the watches, the status lines and the sysop's keys.
InputReply caller_input(Kit& kit, const InputOptions& options = {});

enum class InputSide { caller_line, local_keyboard, both };

// Discards what waits on one side, or on both.
void input_flush(Kit& kit, InputSide side);

}  // namespace velmor
