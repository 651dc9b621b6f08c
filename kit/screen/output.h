// The output routine and its companions: every text the door shows goes to the sysop's local screen
// and, with ANSI positioning and colour or as plain text, to the caller. The local screen's cells
// take every text also while the sysop has its display switched off, so that they always hold what
// the caller sees (a chat or shell gives it back from them).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "pure/pc_colours.h"

namespace velmor {

enum class TextCase { as_written, upper, lower };

// How and where the output routine writes a text. A row or column of 0 keeps the cursor's.
struct OutputOptions {
  PcColour fore = white;
  PcColour back = black;
  bool blink = false;
  bool beep = false;  // a BEL for the caller after the text
  int16_t row = 0;
  int16_t col = 0;
  bool newline = false;  // end the line afterwards
  bool centre = false;   // centre on the 80 columns
  TextCase text_case = TextCase::as_written;
  bool markup = false;       // interpret the colour codes
  bool markup_pairs = true;  // with markup: colour the pairs; without, their codes only leave the plain text
  // The echo of a typed key, or the bell of a full reply: an ANSI caller gets the text alone where
  // the echo before left the cursor and the colour (see CallerEcho); the local screen as any text.
  bool key_echo = false;
};

// Writes text on both sides and gives it back in the case it was written in.
std::string output(Kit& kit, std::string_view text, const OutputOptions& options = {});

// The text as a plain-text caller would get it from output with these options (codes removed).
std::string plain_text(const Kit& kit, std::string_view text, const OutputOptions& options);

// The column where output starts a centred text of this many characters (80 or fewer).
int16_t centred_column(size_t length);

// Clears the caller's screen and the local text area, homes the cursor and refreshes the status
// lines. Gives the background it cleared to: `back` brought into 0..7.
PcColour clear_screen(Kit& kit, PcColour back = black);

// Where clear to end of line starts, and the background it leaves.
struct LineClearing {
  int16_t row = 1;
  int16_t col = 1;
  PcColour back = black;
};

// Clears from (row, col) to the end of that row on both sides; the cursor is left there. A place
// outside the text area clears nothing.
void clear_to_end_of_line(Kit& kit, const LineClearing& from);

// Moves to the start of the next row, count times.
void new_line(Kit& kit, int16_t count = 1);

}  // namespace velmor
