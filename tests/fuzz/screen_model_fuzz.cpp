// The local screen's ANSI interpreter on any bytes: the cursor, the text window and the saved cursor
// stay on the screen, and bytes cut in two anywhere leave the same screen as when they come at once.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "pure/screen_model.h"

namespace velmor {
namespace {

bool on_screen(int row, int col) {
  return row >= 1 && row <= ScreenModel::rows && col >= 1 && col <= ScreenModel::cols;
}

void require_in_range(const ScreenModel& s) {
  fuzz::require(on_screen(s.row, s.col) && s.row <= s.height, "the cursor stays on the rows in use");
  fuzz::require(s.window_top >= 1 && s.window_top <= s.window_bottom && s.window_bottom <= ScreenModel::rows,
                "the text window stays a range of the screen's rows");
  fuzz::require(on_screen(s.saved_row, s.saved_col), "the saved cursor stays on the screen");
}

bool same_screen(const ScreenModel& a, const ScreenModel& b) {
  return a.cells == b.cells && a.row == b.row && a.col == b.col && a.window_top == b.window_top &&
         a.window_bottom == b.window_bottom && a.height == b.height && a.attr == b.attr &&
         a.cursor_visible == b.cursor_visible && a.saved_row == b.saved_row && a.saved_col == b.saved_col &&
         a.wrap_pending == b.wrap_pending && a.parse == b.parse && a.params == b.params;
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::ByteReader in{fuzz::as_text(bytes, size)};
  const int top = in.byte() % ScreenModel::rows + 1;
  const int bottom = in.byte() % ScreenModel::rows + 1;
  const uint8_t cut_byte = in.byte();
  const std::string_view text = in.rest();
  const size_t cut = text.size() * cut_byte / 256;

  ScreenModel whole;
  // The local screen's 25 rows, or a caller's terminal of 24 replayed on the model.
  if (cut_byte % 2 == 1) whole.height = ScreenModel::rows - 1;
  screen_set_window(whole, top, bottom);
  require_in_range(whole);
  ScreenModel split = whole;
  screen_write(whole, text);
  require_in_range(whole);
  screen_write(split, text.substr(0, cut));
  require_in_range(split);
  screen_write(split, text.substr(cut));
  fuzz::require(same_screen(whole, split), "bytes cut in two leave the same screen as bytes at once");
  return 0;
}
