#include "kit/screen/output.h"

#include <algorithm>

#include "kit/screen/attributes.h"
#include "kit/screen/caller_stream.h"
#include "kit/screen/colour_markup.h"
#include "kit/screen/status_lines.h"

namespace velmor {
namespace {

constexpr int16_t screen_cols = 80;
constexpr uint8_t white_on_black = attribute(white, black);

std::string in_case(std::string_view text, TextCase text_case) {
  std::string out(text);
  for (char& c : out) {
    if (text_case == TextCase::upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (text_case == TextCase::lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// An ANSI caller's new line from the bottom row of the text area. Two line ends fit a terminal of 24
// rows only, and only with its cursor on row 23: instead the cursor goes down to the terminal's own
// last row, whatever its height, one line feed scrolls the caller's screen by exactly the row the
// local text area scrolls, and the cursor is placed back on row 23 where the kit's cursor is.
std::string scroll_from_bottom_row() {
  return esc_string + "[99B" + crlf_string + esc_string + "[" + std::to_string(last_text_row) + ";1f";
}

// The ANSI sequence that puts the caller's cursor at a place.
std::string place_sequence(int16_t row, int16_t col) {
  return esc_string + "[" + std::to_string(row) + ";" + std::to_string(col) + "f";
}

// Writes to the local console at the kit's cursor.
void write_local(Kit& kit, std::string_view bytes) {
  ScreenModel& s = kit.os.screen();
  screen_move_cursor(s, kit.screen.cursor_row, kit.screen.cursor_col);
  screen_write(s, bytes);
}

// The text in its case, with its colour sequences for an ANSI caller, and as plain text.
struct ShownTexts {
  std::string text;
  std::string colour;  // the sequences the coloured text starts with
  std::string coloured;
  std::string plain;
};

ShownTexts shown_texts(const Kit& kit, std::string_view text_as_given, const OutputOptions& options) {
  const int fore = (options.fore >= black && options.fore <= white) ? options.fore : white;
  const int back = (options.back >= black && options.back <= light_grey) ? options.back : black;
  const bool colour_flag = kit.session.colour_flag;
  ShownTexts t;
  t.text = in_case(text_as_given, options.text_case);
  t.colour = colour_sequences(colour_flag, fore, back, options.blink);
  t.coloured = t.colour + t.text;
  t.plain = t.text;
  if (options.markup) {
    remove_prefixed_codes(t.plain);
    if (options.markup_pairs) colour_pairs(t.coloured, t.plain, colour_flag, fore, back, options.blink);
  }
  return t;
}

// Characters that move the caller's cursor one column on, whatever the terminal.
bool steps_one_column(char c) { return c >= ' ' && c <= '~'; }

// An ANSI caller's key echo (plain text, no markup) at the kit's cursor; `line` is what any other
// text would send. The colour is left out where the echo before left it in force, the place where
// the caller's cursor is known to be there; the same echo again at the same place (a key repeated
// in column 80) changes nothing and sends nothing. The echo leaves its colour in force: its
// closing reset goes before the caller's next bytes that are not an echo (send_to_caller), or
// before another colour.
void send_key_echo(Kit& kit, const ShownTexts& shown, const std::string& line, bool beep) {
  const int16_t row = kit.screen.cursor_row;
  const int16_t col = kit.screen.cursor_col;
  const CallerEcho last = kit.screen.caller_echo;
  const std::string& text = shown.plain;
  const std::string colour = text.empty() ? last.colour : kit.session.colour_flag ? shown.colour : "";
  const std::string bell = beep ? "\a" : "";
  if (!last.colour_in_force && text.empty()) {
    send_to_caller(kit, line + bell);  // a bell as any other text
    return;
  }
  const bool in_place = last.cursor_after && last.row == row && last.col + std::ssize(last.text) == col;
  const bool repeated = last.row == row && last.col == col && last.text == text;
  std::string bytes;
  if (!last.colour_in_force || last.colour != colour)
    bytes = (last.colour_in_force ? ansi_reset : "") + place_sequence(row, col) + colour + text;
  else if (in_place)
    bytes = text;
  else if (!repeated)
    bytes = place_sequence(row, col) + text;
  // A character written in column 80 leaves the cursor waiting to wrap, or on the next row: where,
  // depends on the terminal.
  const bool cursor_after = col + std::ssize(text) <= screen_cols && std::ranges::all_of(text, steps_one_column);
  send_echo_to_caller(
      kit, bytes + bell,
      {.colour_in_force = true, .colour = colour, .row = row, .col = col, .text = text, .cursor_after = cursor_after});
}

}  // namespace

int16_t centred_column(size_t length) {
  const int n = screen_cols - static_cast<int>(length);
  return static_cast<int16_t>(n >= 2 ? n / 2 : 1);
}

std::string plain_text(const Kit& kit, std::string_view text, const OutputOptions& options) {
  return shown_texts(kit, text, options).plain;
}

std::string output(Kit& kit, std::string_view text_as_given, const OutputOptions& options) {
  const bool colour_flag = kit.session.colour_flag;
  ScreenState& scr = kit.screen;

  if (options.row != 0) scr.cursor_row = options.row;
  if (options.col != 0) scr.cursor_col = options.col;
  const ShownTexts shown = shown_texts(kit, text_as_given, options);
  const auto& [text, colour, coloured, plain] = shown;

  scr.cursor_row = std::clamp<int16_t>(scr.cursor_row, 1, last_text_row);
  scr.cursor_col = std::clamp<int16_t>(scr.cursor_col, 1, screen_cols);
  if (options.centre && plain.size() <= screen_cols) scr.cursor_col = centred_column(plain.size());

  std::string line;
  if (kit.session.ansi_flag) {
    line = place_sequence(scr.cursor_row, scr.cursor_col) + (colour_flag ? coloured : plain) + ansi_reset;
  } else {
    line = plain;
  }

  write_local(kit, line);
  if (!kit.session.local_session) {
    if (options.key_echo && kit.session.ansi_flag) {
      send_key_echo(kit, shown, line, options.beep);
    } else {
      if (options.beep) line.push_back('\a');
      send_to_caller(kit, line);
    }
  }

  scr.cursor_col = static_cast<int16_t>(std::min<size_t>(scr.cursor_col + plain.size(), screen_cols));
  if (options.newline) new_line(kit, 1);

  // A plain-text caller's local copy carries no colour of its own: it shows in white on black. After an
  // ANSI line the local console keeps the state its sequences left, as the caller's terminal does.
  if (!kit.session.ansi_flag) kit.os.screen().attr = white_on_black;
  return text;
}

void new_line(Kit& kit, int16_t count) {
  if (count < 1) return;
  const bool ansi = kit.session.ansi_flag;
  for (int i = 0; i < count; ++i) {
    const bool bottom = kit.screen.cursor_row >= last_text_row;
    send_to_caller(kit, bottom && ansi ? scroll_from_bottom_row() : crlf_string);
    screen_line_end(kit.os.screen());
    ++kit.screen.cursor_row;
    if (kit.screen.cursor_row > last_text_row) {
      kit.screen.cursor_row = last_text_row;
      // A plain-text caller's text just runs on: they keep the second line end of old.
      if (!ansi) send_to_caller(kit, crlf_string);
    }
  }
  kit.screen.cursor_col = 1;
}

PcColour clear_screen(Kit& kit, PcColour back) {
  kit.screen.cursor_row = 1;
  kit.screen.cursor_col = 1;
  if (back >= 32)
    back = black;
  else if (back >= 8)
    back = static_cast<PcColour>(back % 8);
  const std::string clearing = colour_sequences(kit.session.colour_flag, white, back) + esc_string + "[2J";

  send_to_caller(kit, kit.session.ansi_flag ? clearing : std::string("\f"));
  ScreenModel& s = kit.os.screen();
  screen_move_cursor(s, 1, 1);
  if (kit.session.ansi_flag) {
    screen_write(s, clearing + crlf_string);
  } else {
    // A background still below 0 clears to black, as its colour sequence does.
    screen_fill_rows(s, 1, last_text_row, attribute(light_grey, back >= black ? back : black));
  }
  // Home, as the caller's cursor is: the status refresh puts it there too, but only when it draws.
  screen_move_cursor(s, 1, 1);
  status_refresh(kit);
  return back;
}

void clear_to_end_of_line(Kit& kit, const LineClearing& from) {
  const auto [row, col, back] = from;
  if (row < 1 || row > last_text_row || col < 1 || col > screen_cols) return;
  const std::string erase = colour_sequences(kit.session.colour_flag, white, back) + esc_string + "[0K";
  // No line end after the erase: on row 23 it would scroll the local text area, which the caller's
  // screen does not do, and the cursor is placed again below anyway.
  ScreenModel& s = kit.os.screen();
  screen_move_cursor(s, row, col);
  screen_write(s, erase);
  if (!kit.session.local_session) {
    output(kit, "", {.fore = black, .row = row, .col = col});
    // A plain-text caller's terminal would show the sequences as text: nothing is erased there.
    if (kit.session.ansi_flag) send_to_caller(kit, erase);
  }
  output(kit, "", {.fore = black, .row = kit.screen.cursor_row, .col = kit.screen.cursor_col});
  screen_move_cursor(s, kit.screen.cursor_row, kit.screen.cursor_col);
}

}  // namespace velmor
