// The sysop's local screen: 80 x 25 cells of PC character and attribute, a cursor, a text window,
// and an interpreter for the ANSI sequences the door writes, with the PC ANSI console's semantics.
// Bytes in, cells out: nothing here touches a terminal.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pure/pc_colours.h"

namespace velmor {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = plain_attribute;  // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

struct ScreenModel {
  static constexpr int rows = 25;
  static constexpr int cols = 80;

  std::array<Cell, rows * cols> cells{};
  // The rows in use, from the top: the local screen has all 25; a caller's terminal of 24 rows,
  // replayed on a model, has one fewer. The cursor never goes below it.
  int height = rows;
  int row = 1;  // cursor, 1-based
  int col = 1;
  int window_top = 1;  // text window: rows that scroll and that erase 2J clears
  int window_bottom = rows;
  uint8_t attr = plain_attribute;  // attribute for text written through the interpreter
  bool cursor_visible = true;
  // The sysop switched the local display off: the cells are kept up to date, the terminal shows none.
  bool hidden = false;
  int saved_row = 1;
  int saved_col = 1;
  // Set when the last character written filled column 80: the cursor stays there and the next
  // character starts the next row, as on the caller's terminal, so a full row followed by a line end
  // advances one row, and a full bottom row does not scroll until more text follows.
  bool wrap_pending = false;

  // Interpreter state between calls, so a sequence may arrive split.
  enum class Parse : uint8_t { text, escape, csi };
  Parse parse = Parse::text;
  std::string params;

  uint64_t changes = 0;  // bumped on every change, so a drawer knows when to redraw
};

Cell& cell_at(ScreenModel& s, int row, int col);
const Cell& cell_at(const ScreenModel& s, int row, int col);

// Interprets bytes as the PC console with its ANSI driver shows them.
void screen_write(ScreenModel& s, std::string_view bytes);

// Direct cell write, outside the interpreter (status lines, big letters). Ignores cells off the screen.
void screen_put(ScreenModel& s, int row, int col, uint8_t ch, uint8_t attr);
// Writes a text directly from (row, col) on, clipped at column 80; the cursor does not move.
void screen_put_text(ScreenModel& s, int row, int col, std::string_view text, uint8_t attr);

void screen_set_window(ScreenModel& s, int top, int bottom);
void screen_move_cursor(ScreenModel& s, int row, int col);
// Clears the whole screen as the PC's own clear does: no text window, grey on black, cursor home.
void screen_clear(ScreenModel& s);
// Fills rows top..bottom with blanks in attr.
void screen_fill_rows(ScreenModel& s, int top, int bottom, uint8_t attr);
// Ends the line: column 1 of the next row, scrolling the text window at its bottom.
void screen_line_end(ScreenModel& s);

// The characters of one row, 80 bytes (for tests and the screen save).
std::string screen_row_text(const ScreenModel& s, int row);

}  // namespace velmor
