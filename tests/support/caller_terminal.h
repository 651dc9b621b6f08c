// The caller's terminal in a test: the bytes sent to the caller replayed on an 80-column ANSI screen
// of 24 or 25 rows, the way a terminal program shows them.
#pragma once
#include <string>
#include <string_view>

#include "pure/screen_model.h"

namespace velmor::test {

// An empty terminal of this many rows (at most 25), the whole of it scrolling.
ScreenModel empty_terminal(int rows);

// A form feed clears a plain-text caller's terminal; the PC console would show it as a glyph.
constexpr char form_feed = '\f';

// Writes bytes on the terminal, a form feed clearing it.
void replay(ScreenModel& terminal, std::string_view bytes);

// Whether two cells look the same: the same character, and the same colours, of which a blank shows
// only its background.
bool looks_alike(Cell a, Cell b);

// What a UTF-8 caller was sent, as the CP437 bytes that show the same: each character as the code
// whose glyph it is (ASCII and control codes as themselves), '?' for one the PC has no code for.
std::string cp437_of_utf8(std::string_view sent);

// The terminal of this many rows after all of these bytes.
ScreenModel caller_terminal(std::string_view sent, int rows = ScreenModel::rows);

// How two byte streams leave the caller's terminal apart, in a few words ("" when they leave it the
// same: every cell, the cursor and the colour in force); the first cell that differs is named.
std::string terminal_difference(std::string_view sent, std::string_view expected);

}  // namespace velmor::test
