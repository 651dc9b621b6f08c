/*
 * Checks how text with colour codes in it becomes ANSI-coloured text on one side and plain text on
 * the other. Most tests go through the whole output routine: a helper sends the text once with
 * ANSI on and once with it off, strips the framing from the first result and returns both for
 * comparison. The others call the passes beneath it directly, namely the sequence builder, the
 * removal of prefixed codes and the pairing of codes. No state is shared between sends, since
 * every send builds its own platform and kit.
 */
#include "kit/screen/colour_markup.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/screen/output.h"
#include "platform/fake_platform.h"

namespace velmor {
namespace {

// The sequences starting with 1; or 5; only add bold or blink, so without this in front of each
// colour change an earlier stretch's blink would carry on into the next.
const std::string reset = "\x1b[0m";

// What the output routine makes of a text with markup on: the coloured text as an ANSI colour
// caller gets it (without the positioning in front and the reset behind) and the plain text.
struct Shown {
  std::string coloured;
  std::string plain;
};

// The parameter suppressed is the inverse of the markup_pairs option it sets; markup itself stays
// on in either case.
std::string sent_for(std::string text, int16_t fore, int16_t back, bool blink, bool ansi_flag, bool colour_flag = true,
                     bool suppressed = false) {
  FakePlatform os;
  Kit kit(os);
  kit.session.ansi_flag = ansi_flag;
  kit.session.colour_flag = colour_flag;
  output(kit, text,
         {.fore = static_cast<PcColour>(fore),
          .back = static_cast<PcColour>(back),
          .blink = blink,
          .row = 1,
          .col = 1,
          .markup = true,
          .markup_pairs = !suppressed});
  return os.sent;
}

Shown shown(const std::string& text, int16_t fore, int16_t back = 0, bool blink = false, bool suppressed = false) {
  const std::string framed = sent_for(text, fore, back, blink, true, true, suppressed);
  // Follows from the row 1 and column 1 that sent_for passes; a change there must be made here
  // too.
  const std::string front = "\x1b[1;1f";
  EXPECT_EQ(framed.substr(0, front.size()), front);
  EXPECT_EQ(framed.substr(framed.size() - reset.size()), reset);
  // Only the coloured text is cut, because the run without ANSI is expected to carry no
  // positioning and no reset.
  return {framed.substr(front.size(), framed.size() - front.size() - reset.size()),
          sent_for(text, fore, back, blink, false, true, suppressed)};
}

// Both } signs and the % go, so 30 characters become 27. The } gives bright white, and the % adds
// a blinking sequence after the bold one.
TEST(ColourMarkup, WorkedExamplePressEnter) {
  const Shown s = shown(" Press (%}ENTER}) to Continue ", 12);
  EXPECT_EQ(s.coloured, "\x1b[1;31;40m Press (" + reset + "\x1b[1;37;40m\x1b[5;37;40mENTER" + reset +
                            "\x1b[1;31;40m) to Continue ");
  EXPECT_EQ(s.plain, " Press (ENTER) to Continue ");
  EXPECT_EQ(s.plain.size(), 27u);
}

struct MarkupCase {
  const char* name;
  std::string text;
  int16_t fore;
  std::string coloured;
  std::string plain;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case with it
// instead of dumping the struct's bytes.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class MarkupTable : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTable, ColouredAndPlainText) {
  const auto& c = GetParam();
  const Shown s = shown(c.text, c.fore);
  EXPECT_EQ(s.coloured, c.coloured);
  EXPECT_EQ(s.plain, c.plain);
}

// The base sequences of colours 7 and 12 on black, the only two foregrounds the table below uses.
const std::string grey = "\x1b[0;37;40m";
const std::string light_red = "\x1b[1;31;40m";

// A code without a partner stays as text: in "@a@b@" the first two signs pair up and the third is
// printed. Closing a nested pair returns to the base colour, not to the outer pair's, so " three"
// is light red again rather than blue. A star selects the dark shade, a percent sign blinks the
// bright one, and both together, in either order, blink the dark one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTable,
    ::testing::Values(
        MarkupCase{"lone_at_sign", "me@home", 7, grey + "me@home", "me@home"},
        MarkupCase{"lone_tilde", "~ 1995", 7, grey + "~ 1995", "~ 1995"},
        MarkupCase{"no_codes", "Top Ten Signs", 7, grey + "Top Ten Signs", "Top Ten Signs"},
        MarkupCase{"nested_pair_returns_to_base_colour", "~one @two@ three~", 12,
                   light_red + reset + "\x1b[1;34;40mone " + reset + "\x1b[1;36;40mtwo" + reset + light_red + " three" +
                       reset + light_red,
                   "one two three"},
        MarkupCase{"percent_star_blinking_cyan", "%*@x@", 7, grey + reset + "\x1b[5;36;40mx" + reset + grey, "x"},
        MarkupCase{"star_percent_blinking_cyan", "*%@x@", 7, grey + reset + "\x1b[5;36;40mx" + reset + grey, "x"},
        MarkupCase{"star_cyan", "*@x@", 7, grey + reset + "\x1b[0;36;40mx" + reset + grey, "x"},
        MarkupCase{"percent_blinking_light_cyan", "%@x@", 7,
                   grey + reset + "\x1b[1;36;40m\x1b[5;36;40mx" + reset + grey, "x"},
        MarkupCase{"no_prefix_light_cyan", "@x@", 7, grey + reset + "\x1b[1;36;40mx" + reset + grey, "x"},
        MarkupCase{"prefixed_pair_then_plain_pair", "*{a{ and {b{", 7,
                   grey + reset + "\x1b[0;33;40ma" + reset + grey + " and " + reset + "\x1b[1;33;40mb" + reset + grey,
                   "a and b"},
        MarkupCase{"code_three_times", "@a@b@", 7, grey + reset + "\x1b[1;36;40ma" + reset + grey + "b@", "ab@"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Going back to the base repeats both of its sequences, bold and then blinking. The y has no
// percent sign, so it stays steady between two blinking stretches.
TEST(ColourMarkup, BlinkingBaseColourBlinksTheTailToo) {
  const Shown s = shown("x~y~z", 12, 0, true);
  const std::string blinking_red = light_red + "\x1b[5;31;40m";
  EXPECT_EQ(s.coloured, blinking_red + "x" + reset + "\x1b[1;34;40my" + reset + blinking_red + "z");
  EXPECT_EQ(s.plain, "xyz");
}

TEST(ColourMarkup, BackgroundOfAStretchIsTheBaseBackground) {
  EXPECT_EQ(shown("^x^", 7, 1).coloured, "\x1b[0;37;44m" + reset + "\x1b[1;31;44mx" + reset + "\x1b[0;37;44m");
}

// With pairs off the coloured text keeps all its codes, while the plain text still loses "*{" and
// keeps the closing brace, so the two differ.
TEST(ColourMarkup, SuppressionSkipsThePairPassButNotThePrefixPass) {
  const Shown s = shown("*{a{", 7, 0, false, true);
  EXPECT_EQ(s.coloured, grey + "*{a{");
  EXPECT_EQ(s.plain, "a{");
}

TEST(ColourMarkup, ColourOffMakesEverySequenceBrightWhiteOnBlack) {
  // Both ranges run one step past the valid colours at each end, 0 to 15 and 0 to 7.
  for (int f = -1; f <= 16; ++f)
    for (int b = -1; b <= 8; ++b) EXPECT_EQ(colour_sequences(false, f, b), "\x1b[1;37;40m") << f << "," << b;
  // Inside the marked-up text too, although the output routine then sends the plain text.
  std::string coloured = colour_sequences(false, 12, 3) + "%@x@";
  std::string plain = "%@x@";
  // Only the plain text goes through this pass, which leaves "x@"; the coloured one must keep its
  // "%@" for colour_pairs to read the blink from.
  remove_prefixed_codes(plain);
  colour_pairs(coloured, plain, false, 12, 3, false);
  const std::string white = "\x1b[1;37;40m";
  EXPECT_EQ(coloured, white + reset + white + "\x1b[5;37;40mx" + reset + white);
  EXPECT_EQ(sent_for("%@x@", 12, 3, false, true, false), "\x1b[1;1fx" + reset);
}

// PC colours and ANSI digits number red and blue the other way round: PC 1 is ANSI 4 and PC 4 is
// ANSI 1. Foregrounds 8 to 15 repeat the digits of 0 to 7 with bold.
TEST(ColourMarkup, ForegroundAndBackgroundTable) {
  const char* fore[16] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
                          "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
  const char* back[8] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};
  for (int f = 0; f < 16; ++f)
    for (int b = 0; b < 8; ++b)
      EXPECT_EQ(colour_sequences(true, f, b), std::string("\x1b") + fore[f] + back[b]) << f << "," << b;
  // Out of range, the foreground falls back to bright white and the background to black.
  EXPECT_EQ(colour_sequences(true, 16, 8), "\x1b[1;37;40m");
  EXPECT_EQ(colour_sequences(true, -1, -1), "\x1b[1;37;40m");
}

struct BlinkCase {
  const char* name;
  bool colour_on;
  int fore;
  int back;
  std::string sequences;
};

void PrintTo(const BlinkCase& c, std::ostream* os) { *os << c.name; }

class BlinkingSequences : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(BlinkingSequences, DarkColoursBlinkAloneAndBrightOnesAfterTheirBoldSequence) {
  const BlinkCase& c = GetParam();
  EXPECT_EQ(colour_sequences(c.colour_on, c.fore, c.back, true), c.sequences);
}

// Foreground and background fall back separately: 16 on 3 becomes white but keeps its cyan
// background. The number of sequences follows the foreground passed in, even with colour off or
// out of range, so -1 and 2 give one, and 10 and 16 give two.
INSTANTIATE_TEST_SUITE_P(Cases, BlinkingSequences,
                         ::testing::Values(BlinkCase{"dark_red_on_blue", true, 4, 1, "\x1b[5;31;44m"},
                                           BlinkCase{"light_red_on_blue", true, 12, 1, "\x1b[1;31;44m\x1b[5;31;44m"},
                                           BlinkCase{"white_on_grey", true, 15, 7, "\x1b[1;37;47m\x1b[5;37;47m"},
                                           BlinkCase{"out_of_range_dark", true, -1, 9, "\x1b[5;37;40m"},
                                           BlinkCase{"out_of_range_bright", true, 16, 3, "\x1b[1;37;46m\x1b[5;37;46m"},
                                           BlinkCase{"colour_off_dark", false, 2, 3, "\x1b[5;37;40m"},
                                           BlinkCase{"colour_off_bright", false, 10, 3, "\x1b[1;37;40m\x1b[5;37;40m"}),
                         [](const ::testing::TestParamInfo<BlinkCase>& i) { return std::string(i.param.name); });

struct PrefixCase {
  const char* name;
  std::string text;
  std::string plain;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class PrefixPassTable : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixPassTable, RemovesPrefixedOpeningCodes) {
  std::string plain = GetParam().text;
  remove_prefixed_codes(plain);
  EXPECT_EQ(plain, GetParam().plain);
}

// At one position a three-character code goes before a two-character one: "%*}*|x" loses "%*}",
// then the "*|" that moved up, leaving "x". A prefix with no code behind it, or at the very end,
// is ordinary text.
INSTANTIATE_TEST_SUITE_P(Cases, PrefixPassTable,
                         ::testing::Values(PrefixCase{"all_four_prefixes", "%*~a *%`b *@c %^d", "a b c d"},
                                           PrefixCase{"prefix_without_code", "50% off *now*", "50% off *now*"},
                                           PrefixCase{"plain_code_stays", "a@b|c", "a@b|c"},
                                           // What moves into position i by a deletion is not looked at again.
                                           PrefixCase{"moved_in_code_not_examined", "*@*@x", "*@x"},
                                           PrefixCase{"three_then_two_at_same_place", "%*}*|x", "x"},
                                           PrefixCase{"prefix_at_end", "ab*", "ab*"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmor
