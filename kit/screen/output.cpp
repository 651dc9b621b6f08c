#include "kit/screen/output.h"

#include <algorithm>

#include "kit/screen/caller_stream.h"
#include "kit/screen/colour_markup.h"
#include "kit/screen/status_lines.h"

namespace velmor {
namespace {

constexpr int16_t text_rows = 23;
constexpr int16_t screen_cols = 80;
constexpr uint8_t white_on_black = 0x0F;

void change_case(std::string& text, int16_t text_case) {
  for (char& c : text) {
    if (text_case == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (text_case == -1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
}

bool shown_locally(const Kit& kit) { return kit.session.local_display == flag_on; }

// Writes to the local console at the kit's cursor.
void write_local(Kit& kit, std::string_view bytes) {
  ScreenModel& s = kit.os.screen();
  screen_move_cursor(s, kit.screen.cursor_row, kit.screen.cursor_col);
  screen_write(s, bytes);
}

}  // namespace

void output(Kit& kit, std::string& text, const int16_t& fore_arg, const int16_t& back_arg, const int16_t& blink,
            const int16_t& beep, const int16_t& row, const int16_t& col, const int16_t& newline,
            const int16_t& center, const int16_t& text_case, const int16_t& markup) {
  const int fore = (fore_arg >= 0 && fore_arg <= 15) ? fore_arg : 15;
  const int back = (back_arg >= 0 && back_arg <= 7) ? back_arg : 0;
  const int16_t colour_flag = kit.session.colour_flag;
  ScreenState& scr = kit.screen;

  if (row != 0) scr.cursor_row = row;
  if (col != 0) scr.cursor_col = col;
  change_case(text, text_case);

  std::string coloured = colour_sequences(colour_flag, fore, back) + text;
  if (blink != 0) make_blink(coloured, colour_flag, fore, back);
  std::string plain = text;
  if (markup != 0) {
    remove_prefixed_codes(plain);
    if (scr.markup_suppressed == 0) colour_pairs(coloured, plain, colour_flag, fore, back, blink != 0);
  }

  scr.cursor_row = std::clamp<int16_t>(scr.cursor_row, 1, text_rows);
  scr.cursor_col = std::clamp<int16_t>(scr.cursor_col, 1, screen_cols);
  if (center == 1 && plain.size() <= 80) {
    const int n = 80 - static_cast<int>(plain.size());
    scr.cursor_col = static_cast<int16_t>(n >= 2 ? n / 2 : 1);
  }

  std::string line;
  if (kit.session.ansi_flag == flag_on) {
    line = esc_string + "[" + std::to_string(scr.cursor_row) + ";" + std::to_string(scr.cursor_col) + "f" +
           (colour_flag == flag_on ? coloured : plain) + esc_string + "[0m";
  } else {
    line = plain;
  }

  if (shown_locally(kit)) write_local(kit, line);
  if (kit.session.local_session != 1) {
    if (beep != 0) line.push_back('\a');
    send_to_caller(kit, line);
  }

  scr.cursor_col = static_cast<int16_t>(std::min<size_t>(scr.cursor_col + plain.size(), screen_cols));
  if (newline != 0) new_line(kit, 1);

  // A plain-text caller's local copy carries no colour of its own: it shows in white on black. After an
  // ANSI line the local console keeps the state its sequences left, as the caller's terminal does.
  if (kit.session.ansi_flag != flag_on) kit.os.screen().attr = white_on_black;
  scr.markup_suppressed = 0;
}

void new_line(Kit& kit, const int16_t& count) {
  if (count < 1) return;
  for (int i = 0; i < count; ++i) {
    send_to_caller(kit, crlf_string);
    if (shown_locally(kit)) screen_line_end(kit.os.screen());
    ++kit.screen.cursor_row;
    if (kit.screen.cursor_row > text_rows) {
      kit.screen.cursor_row = text_rows;
      if (kit.input.last_input != "\r") send_to_caller(kit, crlf_string);
    }
  }
  kit.screen.cursor_col = 1;
}

void clear_screen(Kit& kit, int16_t& back) {
  kit.screen.cursor_row = 1;
  kit.screen.cursor_col = 1;
  if (back >= 32)
    back = 0;
  else if (back >= 8)
    back = static_cast<int16_t>(back % 8);
  const std::string clearing = colour_sequences(kit.session.colour_flag, 15, back) + esc_string + "[2J";

  send_to_caller(kit, kit.session.ansi_flag == flag_on ? clearing : std::string("\f"));
  if (shown_locally(kit)) {
    ScreenModel& s = kit.os.screen();
    screen_move_cursor(s, 1, 1);
    if (kit.session.ansi_flag == flag_on) {
      screen_write(s, clearing + crlf_string);
    } else {
      // A background still below 0 clears to black, as its colour sequence does.
      const int background = back >= 0 ? back : 0;
      screen_fill_rows(s, 1, text_rows, static_cast<uint8_t>((background << 4) | 0x07));
      screen_move_cursor(s, 1, 1);
    }
  }
  status_refresh(kit);
}

void clear_to_end_of_line(Kit& kit, const int16_t& row, const int16_t& col, const int16_t& back) {
  if (row < 1 || row > text_rows || col < 1 || col > screen_cols) return;
  const std::string erase = colour_sequences(kit.session.colour_flag, 15, back) + esc_string + "[0K";
  if (shown_locally(kit)) {
    // No line end after the erase: on row 23 it would scroll the local text area, which the
    // caller's screen does not do, and the cursor is placed again below anyway.
    ScreenModel& s = kit.os.screen();
    screen_move_cursor(s, row, col);
    screen_write(s, erase);
  }
  if (kit.session.local_session != 1) {
    output(kit, "", 0, 0, 0, 0, row, col, 0, 0, 0, 0);
    // A plain-text caller's terminal would show the sequences as text: nothing is erased there.
    if (kit.session.ansi_flag == flag_on) send_to_caller(kit, erase);
  }
  output(kit, "", 0, 0, 0, 0, kit.screen.cursor_row, kit.screen.cursor_col, 0, 0, 0, 0);
  screen_move_cursor(kit.os.screen(), kit.screen.cursor_row, kit.screen.cursor_col);
}

}  // namespace velmor
