/*
 * Translates between the PC's character codes and Unicode, using two glyph tables with printable
 * ASCII between them. The UTF-8 writer and the reverse search both go through cp437_glyph, so the
 * two directions agree. Whole strings and typed characters keep ASCII control codes as they are,
 * where the glyph lookup gives symbols.
 */
#include "pure/cp437.h"

#include <array>

namespace velmor {
namespace {

// Codes 0 to 31: the PC's screen shows symbols for the control codes.
constexpr std::array<char32_t, 32> low_glyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// Codes 127 to 255: the house, accented letters, box drawing, shades, Greek and mathematics.
constexpr std::array<char32_t, 129> high_glyphs = {
    U'⌂', U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê',      U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö',      U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ', U'á',
    U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬',      U'½', U'¼', U'¡', U'«', U'»', U'░', U'▒',
    U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',      U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬',
    U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',      U'═', U'╬', U'╧', U'╨', U'╤', U'╥', U'╙',
    U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌',      U'▐', U'▀', U'α', U'ß', U'Γ', U'π', U'Σ',
    U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε',      U'∩', U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡',
    U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

}  // namespace

char32_t cp437_glyph(uint8_t code) {
  if (code < 32) return low_glyphs[code];
  if (code < 127) return code;  // printable ASCII is itself
  // Code 127 is entry 0 and code 255 is entry 128, the last of the 129.
  return high_glyphs[code - 127];
}

void append_glyph_utf8(std::string& out, uint8_t code) {
  const char32_t c = cp437_glyph(code);
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Three bytes are enough, as the tables hold no glyph above U+FFFF: U+2588 becomes E2 96 88.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::optional<uint8_t> cp437_code_of(char32_t glyph) {
  if (glyph >= 32 && glyph < 127) return static_cast<uint8_t>(glyph);
  // The search starts at 1 because code 0 shows the same blank as the space, which the line above
  // has already answered with 32.
  for (int code = 1; code < 256; ++code)
    if (cp437_glyph(static_cast<uint8_t>(code)) == glyph) return static_cast<uint8_t>(code);
  return std::nullopt;
}

std::string utf8_of_cp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x80)
      out.push_back(c);
    else
      append_glyph_utf8(out, code);
  }
  return out;
}

std::optional<uint8_t> cp437_typed_code(char32_t ch) {
  if (ch < 0x80) return static_cast<uint8_t>(ch);
  const std::optional<uint8_t> code = cp437_code_of(ch);
  // A heart is found as code 3 and the house as 127; both lie below 128 and are refused.
  if (code && *code >= 0x80) return code;
  return std::nullopt;
}

}  // namespace velmor
