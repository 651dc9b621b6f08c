// The output routine with the colour markup on any text and options: the kit's cursor stays in the
// text area, the text comes back in the case asked for, an ANSI caller sees the same characters with
// colour on as with colour off, and a plain-text caller is never sent an escape sequence.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "kit/screen/output.h"
#include "platform/fake_platform.h"
#include "pure/screen_model.h"

namespace velmor {
namespace {

struct Caller {
  bool ansi = false;
  bool colour = false;
};

struct Shown {
  std::string returned;
  std::string sent;
};

Shown show(const Caller& caller, int16_t start_row, int16_t start_col, const std::string& text,
           const OutputOptions& options) {
  FakePlatform os;
  Kit kit{os};
  kit.session.ansi_flag = caller.ansi;
  kit.session.colour_flag = caller.colour;
  kit.session.local_display = true;
  screen_set_window(os.screen(), 1, last_text_row);
  kit.screen.cursor_row = start_row;
  kit.screen.cursor_col = start_col;
  const std::string returned = output(kit, text, options);
  fuzz::require(kit.screen.cursor_row >= 1 && kit.screen.cursor_row <= last_text_row && kit.screen.cursor_col >= 1 &&
                    kit.screen.cursor_col <= 80,
                "the kit's cursor stays in the text area");
  return {returned, os.sent};
}

// The characters an ANSI terminal shows after these bytes, row by row.
std::string characters_after(const std::string& sent) {
  ScreenModel s;
  screen_write(s, sent);
  std::string rows;
  for (int r = 1; r <= ScreenModel::rows; ++r) rows += screen_row_text(s, r);
  return rows;
}

std::string in_case(std::string text, TextCase text_case) {
  for (char& c : text) {
    if (text_case == TextCase::upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (text_case == TextCase::lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  fuzz::ByteReader in{fuzz::as_text(bytes, size)};
  const uint8_t flags = in.byte();
  OutputOptions options{.fore = static_cast<PcColour>(in.byte() % 20 - 2),
                        .back = static_cast<PcColour>(in.byte() % 12 - 2),
                        .blink = (flags & 1) != 0,
                        .beep = (flags & 2) != 0,
                        .row = static_cast<int16_t>(in.byte() % 30 - 2),
                        .col = static_cast<int16_t>(in.byte() % 90 - 2),
                        .newline = (flags & 4) != 0,
                        .centre = (flags & 8) != 0,
                        .text_case = static_cast<TextCase>((flags >> 4) % 3),
                        .markup = (flags & 64) != 0};
  const auto start_row = static_cast<int16_t>(in.byte() % 23 + 1);
  const auto start_col = static_cast<int16_t>(in.byte() % 80 + 1);
  // The door never hands the routine an escape of its own: its texts are its own and the caller's keys.
  std::string text(in.rest());
  std::replace(text.begin(), text.end(), '\x1b', '.');

  const Shown coloured = show({.ansi = true, .colour = true}, start_row, start_col, text, options);
  const Shown uncoloured = show({.ansi = true, .colour = false}, start_row, start_col, text, options);
  const Shown plain = show({.ansi = false}, start_row, start_col, text, options);
  fuzz::require(coloured.returned == in_case(text, options.text_case), "the text comes back in the case asked for");
  // A prefixed code without its closing code is left in the coloured text but taken from the plain
  // one, so only texts without prefixes look the same both ways.
  if (!options.markup || text.find_first_of("*%") == std::string::npos)
    fuzz::require(characters_after(coloured.sent) == characters_after(uncoloured.sent),
                  "an ANSI caller sees the same characters with colour on and off");
  fuzz::require(plain.sent.find('\x1b') == std::string::npos, "a plain-text caller gets no escape sequence");
  return 0;
}
