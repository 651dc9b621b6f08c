#include "kit/screen/big_letters.h"

#include <algorithm>

#include "kit/screen/pc_font_8x8.h"

namespace velmor {
namespace {

constexpr uint8_t full_block = 219;
constexpr int glyph_size = 8;

}  // namespace

void big_letters(Kit& kit, const std::string& text, const BigLetterOptions& options) {
  const auto& [fill, row, col, attr] = options;
  const uint8_t fill_char = fill.empty() ? full_block : static_cast<uint8_t>(fill[0]);
  // Letters that would start past the last column cannot show, so a long text stops there.
  const size_t shown = std::min<size_t>(text.size(), std::max(0, (ScreenModel::cols - col) / glyph_size + 1));
  ScreenModel& s = kit.os.screen();
  for (int r = 0; r < glyph_size; ++r) {
    for (size_t i = 0; i < shown; ++i) {
      const uint8_t bits = pc_font_8x8[static_cast<uint8_t>(text[i])][r];
      const int left = col + glyph_size * static_cast<int>(i);
      for (int b = 0; b < glyph_size; ++b)
        if ((bits & (0x80 >> b)) != 0) screen_put(s, row + r, left + b, fill_char, attr);
    }
  }
}

}  // namespace velmor
