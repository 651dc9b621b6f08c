// Numbers in texts (drop-file fields, the caller's menu choice): the leading-number reading and the
// conversion into int16 and int32 fields, rounding halves to the even neighbour.
#pragma once
#include <cstdint>
#include <string_view>

namespace velmor {

// The leading decimal number of a text field: leading blanks (code 32 only) are skipped, then a sign,
// digits and a decimal fraction are taken; the first other character ends it (so "1E5" is 1). A text
// that does not begin with a number gives 0. Any length of digits is safe: values beyond the double
// range come back as an infinity, which no field conversion accepts.
double leading_number(std::string_view text);

// The same reading with the rules of a decimal-number parser, as the menu reads the caller's reply:
// blanks, tabs and line feeds before the number are skipped, and an exponent ("E" or "e", a sign,
// digits) is taken as well, so "1E5" is 100000.
double leading_number_with_exponent(std::string_view text);

// The nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double round_half_even(double value);

// The value rounded into an int16 / int32 field. A value that does not fit (or is not a number)
// raises RunTimeFailure{6 "Overflow", location}.
int16_t to_int16(double value, int16_t location);
int32_t to_int32(double value, int16_t location);

// A text field's leading number, rounded into the field's width (the two steps above together).
int16_t int16_value(std::string_view text, int16_t location);
int32_t int32_value(std::string_view text, int16_t location);

}  // namespace velmor
