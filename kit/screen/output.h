// The output routine and its companions: every text the door shows goes to the sysop's local screen
// and, with ANSI positioning and colour or as plain text, to the caller.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"

namespace velmor {

// Writes text at (row, col) in (fore, back): 0 keeps the cursor row or column; center 1 centres on the
// 80 columns; text_case 1 / -1 upper- / lower-cases the caller's own string first; markup interprets the
// colour codes; newline ends the line afterwards; beep sends a BEL to the caller.
void output(Kit& kit, std::string& text, const int16_t& fore, const int16_t& back, const int16_t& blink,
            const int16_t& beep, const int16_t& row, const int16_t& col, const int16_t& newline,
            const int16_t& center, const int16_t& text_case, const int16_t& markup);

// The same for a text the caller does not keep.
inline void output(Kit& kit, std::string&& text, const int16_t& fore, const int16_t& back, const int16_t& blink,
                   const int16_t& beep, const int16_t& row, const int16_t& col, const int16_t& newline,
                   const int16_t& center, const int16_t& text_case, const int16_t& markup) {
  output(kit, text, fore, back, blink, beep, row, col, newline, center, text_case, markup);
}

// Clears the caller's screen and the local text area to background `back` (brought into 0..7 in the
// caller's variable), homes the cursor and refreshes the status lines.
void clear_screen(Kit& kit, int16_t& back);
inline void clear_screen(Kit& kit, int16_t&& back) { clear_screen(kit, back); }

// Clears from (row, col) to the end of that row on both sides; the cursor is left there.
void clear_to_end_of_line(Kit& kit, const int16_t& row, const int16_t& col, const int16_t& back);

// Moves to the start of the next row, count times.
void new_line(Kit& kit, const int16_t& count);

}  // namespace velmor
