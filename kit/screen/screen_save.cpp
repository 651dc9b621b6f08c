#include "kit/screen/screen_save.h"

#include <string>

#include "kit/screen/attributes.h"
#include "kit/screen/output.h"

namespace velmor {
namespace {

constexpr int row_cells = ScreenModel::cols;

struct CellColour {
  PcColour fore = black;
  PcColour back = black;
  bool blink = false;
  bool operator==(const CellColour&) const = default;
};

// The first cell's pair as it comes, blink off: a blinking first cell keeps its foreground of 16 or
// more here, so it differs from its own colour and an empty run goes first.
CellColour first_comparison(uint16_t cell) {
  const ColourPair pair = pair_from_attribute(static_cast<int16_t>(cell >> 8));
  return {.fore = static_cast<PcColour>(pair.fore), .back = static_cast<PcColour>(pair.back)};
}

// A cell's own colour: a blinking foreground loses its 16 and sets blink instead.
CellColour colour_of(uint16_t cell) {
  CellColour c = first_comparison(cell);
  if (c.fore >= 16) {
    c.fore = static_cast<PcColour>(c.fore - 16);
    c.blink = true;
  }
  return c;
}

// Sends text in a colour at the kit's cursor.
void send(Kit& kit, const std::string& text, const CellColour& c, bool newline) {
  output(kit, text, {.fore = c.fore, .back = c.back, .blink = c.blink, .newline = newline});
}

}  // namespace

void save_screen(Kit& kit, SavedScreen& saved) {
  const ScreenModel& s = kit.os.screen();
  for (size_t i = 0; i < saved.size(); ++i) saved[i] = static_cast<uint16_t>(s.cells[i].ch | (s.cells[i].attr << 8));
}

void redraw_screen(Kit& kit, const SavedScreen& saved) {
  clear_screen(kit);
  std::string run;
  CellColour compare = first_comparison(saved[0]);
  for (int n = 1; n <= last_text_row * row_cells; ++n) {
    const uint16_t cell = saved[n - 1];
    const CellColour own = colour_of(cell);
    if (own == compare) {
      run.push_back(static_cast<char>(cell & 0xFF));
    } else {
      send(kit, run, compare, false);
      send(kit, std::string(1, static_cast<char>(cell & 0xFF)), own, false);
      run.clear();
    }
    compare = own;
    if (n % row_cells == 0) {
      send(kit, run, own, n / row_cells < last_text_row);
      run.clear();
    }
  }
}

}  // namespace velmor
