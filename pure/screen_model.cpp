/*
 * Keeps a model of a text screen up to date from a stream of bytes. screen_write runs a
 * three-state parser that sends plain bytes to write_text_byte and finished sequences to run_csi;
 * both work on the cursor, attribute and window held in the model. The direct writes go round the
 * parser and leave the cursor alone. Rows and columns count from 1, and cell_at does not check
 * them, so they must be in range before it is called.
 */
#include "pure/screen_model.h"

#include <algorithm>
#include <vector>

namespace velmor {
namespace {

// (1, 1) is cell 0 and (25, 80) is 24 * 80 + 79 = 1999, the last one.
int index_of(int row, int col) { return (row - 1) * ScreenModel::cols + (col - 1); }

void scroll_window_up(ScreenModel& s) {
  // Copying from the top down reads each row before it is overwritten. Rows outside the window
  // stay as they are.
  for (int r = s.window_top; r < s.window_bottom; ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c) cell_at(s, r, c) = cell_at(s, r + 1, c);
  for (int c = 1; c <= ScreenModel::cols; ++c) cell_at(s, s.window_bottom, c) = Cell{' ', s.attr};
}

void line_feed(ScreenModel& s) {
  // Only a cursor exactly on the window's bottom row scrolls. Below the window it moves down until
  // it reaches height, and there it stays.
  if (s.row == s.window_bottom)
    scroll_window_up(s);
  else if (s.row < s.height)
    ++s.row;
}

void put_glyph(ScreenModel& s, uint8_t ch) {
  // The wrap put off by the character in column 80 happens now, before this one is stored, so the
  // 81st character of a line lands in column 1 of the next row.
  if (s.wrap_pending) {
    s.col = 1;
    line_feed(s);
  }
  cell_at(s, s.row, s.col) = Cell{ch, s.attr};
  s.wrap_pending = s.col == ScreenModel::cols;
  if (!s.wrap_pending) ++s.col;
}

// Missing and zero parameters both take the default (so ESC[0;0H homes).
std::vector<int> numbers(const std::string& params) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing int, also when a cursor movement later
      // adds the value to a row or column.
      value = std::min(value * 10 + (c - '0'), 9999);
      any = true;
    } else if (c == ';') {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  // The last number has no ';' after it. This also gives an empty string one entry, so the erase
  // functions can read p[0] without a size check.
  out.push_back(any ? value : 0);
  return out;
}

int param(const std::vector<int>& p, size_t i, int fallback) { return i < p.size() && p[i] != 0 ? p[i] : fallback; }

// ANSI colour order (black red green yellow blue magenta cyan white) to PC order.
constexpr uint8_t pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void csi_sgr(ScreenModel& s, const std::vector<int>& p) {
  // Codes act from left to right on the attribute so far: 0;1;33 gives 0x07, then 0x0F, then 0x0E,
  // which is yellow. Code 7 swaps the two colours but leaves the bright and blink bits in place,
  // so 0x1F becomes 0x79.
  for (int v : p) {
    if (v == 0)
      s.attr = plain_attribute;
    else if (v == 1)
      s.attr |= 0x08;
    else if (v == 5)
      s.attr |= 0x80;
    else if (v == 7)
      s.attr = static_cast<uint8_t>((s.attr & 0x88) | ((s.attr & 0x07) << 4) | ((s.attr >> 4) & 0x07));
    else if (v >= 30 && v <= 37)
      s.attr = static_cast<uint8_t>((s.attr & 0xF8) | pc_colour[v - 30]);
    else if (v >= 40 && v <= 47)
      s.attr = static_cast<uint8_t>((s.attr & 0x8F) | (pc_colour[v - 40] << 4));
  }
}

void csi_erase_display(ScreenModel& s, const std::vector<int>& p) {
  if (p[0] != 2) return;  // the PC driver knows only the whole-screen erase
  // Only the window is cleared, so rows outside it, such as a status line, survive.
  screen_fill_rows(s, s.window_top, s.window_bottom, s.attr);
  screen_move_cursor(s, s.window_top, 1);
}

void csi_erase_line(ScreenModel& s, const std::vector<int>& p) {
  int from = 1, to = ScreenModel::cols;
  // 0 erases from the cursor to the end, 1 from the start through the cursor; any other value
  // keeps both limits and erases the whole row.
  if (p[0] == 0) from = s.col;
  if (p[0] == 1) to = s.col;
  for (int c = from; c <= to; ++c) cell_at(s, s.row, c) = Cell{' ', s.attr};
}

void run_csi(ScreenModel& s, char final) {
  const std::vector<int> p = numbers(s.params);
  switch (final) {
    case 'H':
    case 'f': screen_move_cursor(s, param(p, 0, 1), param(p, 1, 1)); break;
    case 'A': screen_move_cursor(s, s.row - param(p, 0, 1), s.col); break;
    case 'B': screen_move_cursor(s, s.row + param(p, 0, 1), s.col); break;
    case 'C': screen_move_cursor(s, s.row, s.col + param(p, 0, 1)); break;
    case 'D': screen_move_cursor(s, s.row, s.col - param(p, 0, 1)); break;
    case 's':
      s.saved_row = s.row;
      s.saved_col = s.col;
      break;
    case 'u': screen_move_cursor(s, s.saved_row, s.saved_col); break;
    case 'J': csi_erase_display(s, p); break;
    case 'K': csi_erase_line(s, p); break;
    case 'm': csi_sgr(s, p); break;
    default: break;  // other sequences are swallowed, as the PC driver does
  }
}

void write_text_byte(ScreenModel& s, uint8_t b) {
  // Control characters that move the cursor end a pending wrap; colour sequences keep it.
  if (b == 8 || b == 9 || b == 10 || b == 13) s.wrap_pending = false;
  switch (b) {
    case 7: break;  // the bell is the host's business
    case 8:
      if (s.col > 1) --s.col;
      break;
    case 9: {
      // Tab stops are columns 1, 9, 17 and so on. From column 73 the next would be 81, so it is
      // held to 80 and a tab never wraps. The cells passed over are overwritten with blanks.
      const int next = std::min(((s.col - 1) / 8 + 1) * 8 + 1, ScreenModel::cols);
      while (s.col < next) put_glyph(s, ' ');
      break;
    }
    case 10: line_feed(s); break;
    case 13: s.col = 1; break;
    case 27: s.parse = ScreenModel::Parse::escape; break;
    default: put_glyph(s, b); break;
  }
}

}  // namespace

Cell& cell_at(ScreenModel& s, int row, int col) { return s.cells[index_of(row, col)]; }
const Cell& cell_at(const ScreenModel& s, int row, int col) { return s.cells[index_of(row, col)]; }

void screen_write(ScreenModel& s, std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    switch (s.parse) {
      case ScreenModel::Parse::text: write_text_byte(s, b); break;
      case ScreenModel::Parse::escape:
        if (b == '[') {
          s.parse = ScreenModel::Parse::csi;
          s.params.clear();
        } else {
          // The lone escape is dropped and this byte is handled as text. The state is reset first
          // because the byte may be another escape, which sets it again.
          s.parse = ScreenModel::Parse::text;
          write_text_byte(s, b);
        }
        break;
      case ScreenModel::Parse::csi:
        if ((b >= '0' && b <= '9') || b == ';' || b == '?' || b == '=') {
          // Characters past the 32nd are dropped, but the parser still waits for the final byte,
          // so an overlong sequence does not spill onto the screen as text.
          if (s.params.size() < 32) s.params.push_back(static_cast<char>(b));
        } else {
          s.parse = ScreenModel::Parse::text;
          run_csi(s, static_cast<char>(b));
        }
        break;
    }
  }
  ++s.changes;
}

void screen_put(ScreenModel& s, int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > ScreenModel::rows || col < 1 || col > ScreenModel::cols) return;
  cell_at(s, row, col) = Cell{ch, attr};
  ++s.changes;
}

void screen_put_text(ScreenModel& s, int row, int col, std::string_view text, uint8_t attr) {
  for (char c : text) screen_put(s, row, col++, static_cast<uint8_t>(c), attr);
}

void screen_set_window(ScreenModel& s, int top, int bottom) {
  s.window_top = std::clamp(top, 1, ScreenModel::rows);
  // The bottom is clamped against the top already set, so the window has at least one row: 10 to 5
  // becomes 10 to 10.
  s.window_bottom = std::clamp(bottom, s.window_top, ScreenModel::rows);
}

void screen_move_cursor(ScreenModel& s, int row, int col) {
  s.wrap_pending = false;
  // The limit is height and not the window, so the cursor can be placed on rows outside the
  // window.
  s.row = std::clamp(row, 1, s.height);
  s.col = std::clamp(col, 1, ScreenModel::cols);
  ++s.changes;
}

void screen_clear(ScreenModel& s) {
  screen_set_window(s, 1, ScreenModel::rows);
  s.attr = plain_attribute;
  screen_fill_rows(s, 1, ScreenModel::rows, s.attr);
  screen_move_cursor(s, 1, 1);
}

void screen_fill_rows(ScreenModel& s, int top, int bottom, uint8_t attr) {
  for (int r = std::max(top, 1); r <= std::min(bottom, ScreenModel::rows); ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c) cell_at(s, r, c) = Cell{' ', attr};
  ++s.changes;
}

void screen_line_end(ScreenModel& s) {
  s.wrap_pending = false;
  s.col = 1;
  line_feed(s);
  ++s.changes;
}

std::string screen_row_text(const ScreenModel& s, int row) {
  std::string out;
  for (int c = 1; c <= ScreenModel::cols; ++c) out.push_back(static_cast<char>(cell_at(s, row, c).ch));
  return out;
}

}  // namespace velmor
