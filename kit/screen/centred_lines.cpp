/*
 * Centres a line through output's own placement for ANSI callers, and through line ends and
 * leading blanks for the others.
 */
#include "kit/screen/centred_lines.h"

#include <algorithm>
#include <string>

namespace velmor {

void output_centred_on_row(Kit& kit, std::string_view text, OutputOptions options) {
  options.col = 1;
  options.centre = true;
  if (kit.session.ansi_flag) {
    output(kit, text, options);
    return;
  }
  const int16_t row = std::clamp<int16_t>(options.row, 1, last_text_row);
  const ScreenState& scr = kit.screen;
  // From row 5 to row 8 this takes three line ends; a cursor already at column 1 of the row needs
  // none.
  if (row > scr.cursor_row)
    new_line(kit, static_cast<int16_t>(row - scr.cursor_row));
  else if (scr.cursor_col > 1)
    new_line(kit, 1);
  const size_t length = plain_text(kit, text, options).size();
  // A text wider than the screen gets no blanks.
  const size_t blanks = length <= ScreenModel::cols ? static_cast<size_t>(centred_column(length) - 1) : 0;
  options.row = 0;
  options.col = 0;
  options.centre = false;
  output(kit, std::string(blanks, ' ') + std::string(text), options);
}

}  // namespace velmor
