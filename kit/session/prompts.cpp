/*
 * Puts up the two pause prompts and hands back the caller's reply as caller_input gave it, without
 * judging it. An ANSI caller gets coloured text at a fixed place on last_text_row, and the row is
 * cleared and the cursor put back once the reply is in. A plain-text caller gets an ordinary line
 * in the flow of the text, which stays, so nothing is restored.
 */
#include "kit/session/prompts.h"

#include "kit/screen/output.h"

namespace velmor {
namespace {

// What an ANSI caller sees on the bottom row, centred there; "ENTER" and "E" blink in white.
const std::string continue_text = " Press (%}ENTER}) to Continue ";
const std::string continue_or_exit_text = " Press (%}ENTER}) to Continue or (%}E}) to Exit ";
// What a plain-text caller sees, centred by blanks in front.
const std::string plain_continue_text = std::string(27, ' ') + " Press (ENTER) to Continue ";
// The text is 40 characters long, so (80 - 40) / 2 = 20 blanks centre it on an 80-column row.
const std::string plain_continue_or_exit_text = std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit";

bool ansi_caller(const Kit& kit) { return kit.session.ansi_flag; }

struct SavedCursor {
  int16_t row;
  int16_t col;
};

// Clearing comes first, because the saved position must be the last one set: the door's next
// output goes on from there.
void restore_after_prompt(Kit& kit, SavedCursor saved) {
  clear_to_end_of_line(kit, {.row = last_text_row, .col = 1});
  kit.screen.cursor_row = saved.row;
  kit.screen.cursor_col = saved.col;
}

}  // namespace

InputReply continue_prompt(Kit& kit) {
  // A cursor on the prompt's own row moves on before its position is saved; otherwise the prompt
  // would overwrite that row and the restore would return to it.
  if (kit.screen.cursor_row == last_text_row) new_line(kit, 1);
  const SavedCursor saved{kit.screen.cursor_row, kit.screen.cursor_col};
  if (ansi_caller(kit)) {
    clear_to_end_of_line(kit, {.row = last_text_row, .col = 1});
    output(kit, continue_text, {.fore = light_red, .row = last_text_row, .col = 1, .centre = true, .markup = true});
  } else {
    if (kit.screen.cursor_row < last_text_row) new_line(kit, 1);
    output(kit, plain_continue_text);
  }
  InputReply reply =
      caller_input(kit, {.max_length = 80, .prompt_fore = light_cyan, .echo = false, .new_line_at_end = false});
  if (ansi_caller(kit)) restore_after_prompt(kit, saved);
  return reply;
}

InputReply continue_or_exit_prompt(Kit& kit) {
  if (kit.screen.cursor_row == last_text_row)
    new_line(kit, 1);
  else
    clear_to_end_of_line(kit, {.row = last_text_row, .col = 1});
  const SavedCursor saved{kit.screen.cursor_row, kit.screen.cursor_col};
  if (ansi_caller(kit)) {
    output(kit, continue_or_exit_text,
           {.fore = light_red, .row = last_text_row, .col = 1, .centre = true, .markup = true});
  } else {
    if (kit.screen.cursor_row < last_text_row) new_line(kit, 1);
    output(kit, plain_continue_or_exit_text, {.newline = true});
  }
  // With max_length 1 and auto_return a single key completes the reply. Telling E from Enter is
  // left to the code that asked.
  InputReply reply = caller_input(kit, {.max_length = 1,
                                        .echo_fore = light_green,
                                        .auto_return = true,
                                        .prompt_fore = light_cyan,
                                        .echo = false,
                                        .new_line_at_end = false});
  if (ansi_caller(kit)) restore_after_prompt(kit, saved);
  return reply;
}

}  // namespace velmor
