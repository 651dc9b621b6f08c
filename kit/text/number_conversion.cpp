#include "kit/text/number_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

struct NumberRules {
  bool skip_tabs_and_line_feeds = false;
  bool exponent = false;
};

// Exponents are held to this size, which lies far beyond the double range yet cannot overflow.
constexpr int64_t exponent_cap = 1'000'000'000'000'000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool skipped(char c, const NumberRules& rules) {
  return c == ' ' || (rules.skip_tabs_and_line_feeds && (c == '\t' || c == '\n'));
}

// Digits from i on; returns the position after them.
size_t skip_digits(std::string_view text, size_t i) {
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

// The exponent that starts at its letter, saturated far beyond any double's range; a letter without
// digits is no exponent and gives 0.
int64_t read_exponent(std::string_view text, size_t letter) {
  size_t i = letter + 1;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), exponent_cap);
  return negative ? -value : value;
}

// The power of ten of the mantissa's first non-zero digit, plus one (123.4 gives 3, 0.05 gives -1).
int64_t magnitude(std::string_view mantissa) {
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  if (first < point) return static_cast<int64_t>(point - first);
  return -static_cast<int64_t>(first - point - 1);
}

// Reads a number as the rules say; the mantissa text goes to the standard (locale-free) conversion.
double scan_number(std::string_view text, const NumberRules& rules) {
  size_t i = 0;
  while (i < text.size() && skipped(text[i], rules)) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const size_t start = i;
  const size_t int_end = skip_digits(text, start);
  size_t end = int_end;
  if (end < text.size() && text[end] == '.') end = skip_digits(text, end + 1);
  const bool has_point = end > int_end;
  if (end - start == (has_point ? 1u : 0u)) return 0.0;  // no digit at all

  const std::string_view mantissa = text.substr(start, end - start);
  const bool has_exponent = rules.exponent && end < text.size() && (text[end] == 'e' || text[end] == 'E');
  const int64_t exponent = has_exponent ? read_exponent(text, end) : 0;
  const std::string number = std::string(mantissa) + "e" + std::to_string(exponent);

  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    value = magnitude(mantissa) + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

template <typename Int>
Int to_field(double value, int16_t location) {
  const double r = round_half_even(value);
  if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        r <= static_cast<double>(std::numeric_limits<Int>::max())))
    throw RunTimeFailure{error_number::overflow, location};
  return static_cast<Int>(r);
}

}  // namespace

double leading_number(std::string_view text) { return scan_number(text, NumberRules{}); }

double leading_number_with_exponent(std::string_view text) {
  return scan_number(text, NumberRules{.skip_tabs_and_line_feeds = true, .exponent = true});
}

double round_half_even(double value) {
  const double away = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) != 0.5) return away;
  return 2.0 * std::round(value / 2.0);
}

int16_t to_int16(double value, int16_t location) { return to_field<int16_t>(value, location); }
int32_t to_int32(double value, int16_t location) { return to_field<int32_t>(value, location); }

int16_t int16_value(std::string_view text, int16_t location) { return to_int16(leading_number(text), location); }
int32_t int32_value(std::string_view text, int16_t location) { return to_int32(leading_number(text), location); }

}  // namespace velmor
