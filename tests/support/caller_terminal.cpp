/*
 * Turns the bytes sent to a caller into a screen model and compares such models. Bytes reach a
 * model through replay: caller_terminal runs it on an empty screen, and terminal_difference does
 * so for two streams and compares the results. cp437_of_utf8 stands apart and converts a UTF-8
 * stream to CP437 bytes.
 */
#include "support/caller_terminal.h"

#include "pure/cp437.h"
#include "pure/utf8.h"

namespace velmor::test {

ScreenModel empty_terminal(int rows) {
  ScreenModel s;
  s.height = rows;
  screen_set_window(s, 1, rows);
  return s;
}

void replay(ScreenModel& terminal, std::string_view bytes) {
  for (size_t from = 0;;) {
    const size_t ff = bytes.find(form_feed, from);
    screen_write(terminal, bytes.substr(from, ff == std::string_view::npos ? std::string_view::npos : ff - from));
    if (ff == std::string_view::npos) return;
    // A fresh model of the same height, so colour, cursor and a pending wrap start over together
    // with the cells.
    terminal = empty_terminal(terminal.height);
    from = ff + 1;
  }
}

bool looks_alike(Cell a, Cell b) {
  // Bits 4 to 6 are the background: blanks with 0x1E and 0x1F both give 0x10 and look alike, while
  // two letters with them do not.
  const auto look = [](Cell c) { return c.ch == ' ' ? (c.attr & 0x70) : c.attr; };
  return a.ch == b.ch && look(a) == look(b);
}

std::string cp437_of_utf8(std::string_view sent) {
  std::string out;
  Utf8Reading reading;
  for (const char b : sent) {
    const std::optional<char32_t> ch = utf8_take(reading, static_cast<uint8_t>(b));
    // Nothing comes out until the last byte of a character is in.
    if (!ch) continue;
    const std::optional<uint8_t> code = *ch < 0x80 ? static_cast<uint8_t>(*ch) : cp437_code_of(*ch);
    out.push_back(static_cast<char>(code.value_or('?')));
  }
  return out;
}

ScreenModel caller_terminal(std::string_view sent, int rows) {
  ScreenModel s = empty_terminal(rows);
  replay(s, sent);
  return s;
}

std::string terminal_difference(std::string_view sent, std::string_view expected) {
  const ScreenModel got = caller_terminal(sent);
  const ScreenModel want = caller_terminal(expected);
  for (int r = 1; r <= ScreenModel::rows; ++r)
    for (int c = 1; c <= ScreenModel::cols; ++c)
      if (cell_at(got, r, c) != cell_at(want, r, c))
        return "row " + std::to_string(r) + ", column " + std::to_string(c) + " differs";
  // A pending wrap alone counts as a cursor difference, and the two positions in the message can
  // then be equal.
  if (got.row != want.row || got.col != want.col || got.wrap_pending != want.wrap_pending)
    return "the cursor is at " + std::to_string(got.row) + "," + std::to_string(got.col) + ", not " +
           std::to_string(want.row) + "," + std::to_string(want.col);
  if (got.attr != want.attr) return "another colour is in force";
  return "";
}

}  // namespace velmor::test
