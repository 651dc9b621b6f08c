/*
 * Checks how text becomes a number in two stages. Two readers take the number at the start of a
 * text as a double, differing over exponents and leading white space; two conversions then round
 * to 16 or 32 bits and throw RunTimeFailure when the result does not fit. Tables of named cases
 * drive the parameterised suites, and one shared helper judges both widths.
 */
#include "kit/text/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

struct ReadingCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique within its table.
  const char* name;
  std::string text;
  // Skips leading spaces but not tabs or line feeds, and ends at an exponent letter.
  double field;  // leading_number
  double reply;  // leading_number_with_exponent
};

class LeadingNumberTable : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(LeadingNumberTable, BothReadings) {
  const auto& c = GetParam();
  // Compared exactly, with no tolerance: "1.2.3" must give the very double the compiler makes of
  // 1.2. Infinity equals itself, so the overflow cases work here too.
  EXPECT_EQ(leading_number(c.text), c.field);
  EXPECT_EQ(leading_number_with_exponent(c.text), c.reply);
}

// In long_digits_scaled_back the digits alone are 10^400, past a double's range, so the first
// reading is infinite. With e-400 the second must be 1, so the exponent has to count before the
// digits overflow; scaling an infinity afterwards would leave it infinite.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTable,
    ::testing::Values(ReadingCase{"empty", "", 0, 0}, ReadingCase{"plain", "42", 42, 42},
                      ReadingCase{"leading_blanks_and_tail", "   42abc", 42, 42},
                      ReadingCase{"tab_only_skipped_by_reply", "\t42", 0, 42},
                      ReadingCase{"line_feed_only_skipped_by_reply", "\n7", 0, 7},
                      ReadingCase{"negative", "-17", -17, -17}, ReadingCase{"plus", "+5", 5, 5},
                      ReadingCase{"sign_then_blank", "- 5", 0, 0}, ReadingCase{"fraction", "3.25", 3.25, 3.25},
                      ReadingCase{"point_first", ".5", 0.5, 0.5}, ReadingCase{"point_last", "5.", 5, 5},
                      ReadingCase{"point_alone", ".", 0, 0}, ReadingCase{"negative_fraction", "-.5", -0.5, -0.5},
                      ReadingCase{"second_point_ends", "1.2.3", 1.2, 1.2},
                      ReadingCase{"exponent_only_for_reply", "1E5", 1, 100000},
                      ReadingCase{"negative_exponent", "2.5e-1x", 2.5, 0.25},
                      ReadingCase{"letter_without_digits", "1e", 1, 1}, ReadingCase{"letter_and_sign", "1e+", 1, 1},
                      ReadingCase{"no_hex", "0x1A", 0, 0}, ReadingCase{"no_infinity_word", "inf", 0, 0},
                      ReadingCase{"port_text", "COM2:", 0, 0}, ReadingCase{"time_text", "12:34", 12, 12},
                      ReadingCase{"digits_beyond_double", std::string(5000, '9'), inf, inf},
                      ReadingCase{"negative_beyond_double", "-" + std::string(400, '9'), -inf, -inf},
                      ReadingCase{"huge_exponent", "1e999999999999999999999", 1, inf},
                      ReadingCase{"tiny_exponent", "1e-99999999999", 1, 0},
                      ReadingCase{"tiny_fraction", "0." + std::string(400, '0') + "1", 0, 0},
                      ReadingCase{"long_digits_scaled_back", "1" + std::string(400, '0') + "e-400", inf, 1},
                      ReadingCase{"long_digits_scaled_still_huge", "1" + std::string(500, '0') + "e-100", inf, inf}),
    [](const ::testing::TestParamInfo<ReadingCase>& p) { return std::string(p.param.name); });

struct ConversionCase {
  const char* name;
  std::string text;
  bool fits;
  // Ignored when fits is false; those rows just carry 0.
  int32_t value;
};

// Separate fixtures keep the tables apart: gtest runs a fixture's tests on every table
// instantiated for it, and "40000" overflows 16 bits but fits 32.
class Int16Table : public ::testing::TestWithParam<ConversionCase> {};
class Int32Table : public ::testing::TestWithParam<ConversionCase> {};

// Overflow is error 6 at the location the caller names.
template <typename Convert>
void expect_conversion(const ConversionCase& c, Convert convert) {
  if (c.fits) {
    EXPECT_EQ(convert(c.text, int16_t{30}), c.value);
    return;
  }
  try {
    // The 30 is an arbitrary location that must come back in the failure. An exception of another
    // type escapes the catch and fails the test.
    convert(c.text, int16_t{30});
    ADD_FAILURE() << "no overflow for " << c.text;
  } catch (const RunTimeFailure& f) {
    EXPECT_EQ(f.number, 6);
    EXPECT_EQ(f.location, 30);
  }
}

TEST_P(Int16Table, RoundsHalvesToEvenAndChecksTheWidth) { expect_conversion(GetParam(), int16_value); }
TEST_P(Int32Table, RoundsHalvesToEvenAndChecksTheWidth) { expect_conversion(GetParam(), int32_value); }

// Rounding comes before the range check, and ties go to the even neighbour: 32767.5 becomes 32768
// and overflows, while -32768.5 becomes -32768 and fits.
INSTANTIATE_TEST_SUITE_P(
    Texts, Int16Table,
    ::testing::Values(
        ConversionCase{"half_down_to_even", "2.5", true, 2}, ConversionCase{"half_up_to_even", "3.5", true, 4},
        ConversionCase{"negative_half", "-2.5", true, -2}, ConversionCase{"negative_half_odd", "-3.5", true, -4},
        ConversionCase{"half_to_zero", "0.5", true, 0}, ConversionCase{"one_and_half", "1.5", true, 2},
        ConversionCase{"below_half", "2.4999", true, 2}, ConversionCase{"above_half", "2.5001", true, 3},
        ConversionCase{"largest", "32767", true, 32767}, ConversionCase{"largest_rounded", "32767.4", true, 32767},
        ConversionCase{"rounds_past_largest", "32767.5", false, 0},
        ConversionCase{"minutes_above_32767", "40000", false, 0}, ConversionCase{"smallest", "-32768", true, -32768},
        ConversionCase{"smallest_half_to_even", "-32768.5", true, -32768},
        ConversionCase{"below_smallest", "-32768.6", false, 0},
        ConversionCase{"digits_beyond_double", std::string(5000, '9'), false, 0},
        ConversionCase{"no_number", "LOCAL", true, 0}),
    [](const ::testing::TestParamInfo<ConversionCase>& p) { return std::string(p.param.name); });

// The smallest value is written as a subtraction because 2147483648 is itself too large for a
// 32-bit int literal.
INSTANTIATE_TEST_SUITE_P(Texts, Int32Table,
                         ::testing::Values(ConversionCase{"above_int16", "40000", true, 40000},
                                           ConversionCase{"largest", "2147483647", true, 2147483647},
                                           ConversionCase{"rounds_past_largest", "2147483647.5", false, 0},
                                           ConversionCase{"smallest_half_to_even", "-2147483648.5", true,
                                                          -2147483647 - 1},
                                           ConversionCase{"far_beyond", "99999999999", false, 0}),
                         [](const ::testing::TestParamInfo<ConversionCase>& p) { return std::string(p.param.name); });

// NaN compares false with both bounds, so a check that only rejects values below or above the
// range would let it through.
TEST(NumberConversion, NotANumberNeverFits) {
  EXPECT_THROW(to_int16(std::nan(""), 0), RunTimeFailure);
  EXPECT_THROW(to_int32(-inf, 0), RunTimeFailure);
}

}  // namespace
}  // namespace velmor
