/*
 * Turns paired code characters into ANSI colour sequences in one text and strips them from a plain
 * copy. The prefix pass must run on the plain text first, because the pair pass deletes only code
 * characters there and would leave their "*" or "%" behind. The coloured text alone decides what
 * forms a pair, and each round replaces one pair until none is left.
 */
#include "kit/screen/colour_markup.h"

#include <string_view>

namespace velmor {
namespace {

constexpr std::string_view code_characters = "~`@^|{}";
const std::string reset = "\x1b[0m";

bool is_code(char c) { return code_characters.find(c) != std::string_view::npos; }

// Light blue 9 for the tilde up to white 15 for the right brace.
int code_colour(char c) { return 9 + static_cast<int>(code_characters.find(c)); }

bool is_prefix(char c) { return c == '*' || c == '%'; }

bool three_char_code_at(const std::string& s, size_t i) {
  return i + 2 < s.size() && ((s[i] == '%' && s[i + 1] == '*') || (s[i] == '*' && s[i + 1] == '%')) &&
         is_code(s[i + 2]);
}

bool two_char_code_at(const std::string& s, size_t i) {
  return i + 1 < s.size() && is_prefix(s[i]) && is_code(s[i + 1]);
}

void erase_first(std::string& s, char c) {
  const size_t at = s.find(c);
  if (at != std::string::npos) s.erase(at, 1);
}

}  // namespace

void remove_prefixed_codes(std::string& plain) {
  if (plain.find_first_of("*%") == std::string::npos) return;
  const size_t n = plain.size();
  for (size_t i = 0; i < n && i < plain.size(); ++i) {
    if (three_char_code_at(plain, i)) plain.erase(i, 3);
    if (two_char_code_at(plain, i)) plain.erase(i, 2);
  }
}

void colour_pairs(std::string& coloured, std::string& plain, bool colour_on, int fore, int back, bool blink) {
  size_t start = 0;
  for (;;) {
    size_t p = std::string::npos, q = std::string::npos;
    for (size_t i = start; i < coloured.size(); ++i) {
      if (!is_code(coloured[i])) continue;
      // A code character without a later twin stays in the text as an ordinary character.
      q = coloured.find(coloured[i], i + 1);
      if (q != std::string::npos) {
        p = i;
        break;
      }
    }
    if (p == std::string::npos) return;

    const char c = coloured[p];
    erase_first(plain, c);
    erase_first(plain, c);

    int colour = code_colour(c);
    bool stretch_blinks = false;
    size_t head_end = p;
    // The two-character prefix is tested first, or its last character alone would match below and
    // the other would stay visible. For "*@hi@" the colour is 11 - 8 = 3, cyan.
    if (p >= 2 &&
        ((coloured[p - 2] == '%' && coloured[p - 1] == '*') || (coloured[p - 2] == '*' && coloured[p - 1] == '%'))) {
      head_end = p - 2;
      colour -= 8;
      stretch_blinks = true;
    } else if (p >= 1 && coloured[p - 1] == '*') {
      head_end = p - 1;
      colour -= 8;
    } else if (p >= 1 && coloured[p - 1] == '%') {
      head_end = p - 1;
      stretch_blinks = true;
    }

    const std::string stretch =
        colour_sequences(colour_on, colour, back, stretch_blinks) + coloured.substr(p + 1, q - p - 1);
    const std::string tail = colour_sequences(colour_on, fore, back, blink) + coloured.substr(q + 1);

    // The resets end blinking, which a following bright sequence (intensity 1) would not switch
    // off.
    coloured = coloured.substr(0, head_end) + reset + stretch + reset + tail;
    // Pairs nested in the stretch are found next; after them the base colour returns, not the
    // outer pair's.
    start = p + 1;  // on through the reset and sequences into the enclosed characters
  }
}

}  // namespace velmor
