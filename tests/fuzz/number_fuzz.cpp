// The number reader on any text: leading blanks and a following non-number change nothing, the
// rounding lands on the nearest whole number (halves on the even one), and a field takes the rounded
// number exactly when it fits, failing with an overflow otherwise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/fuzz_check.h"
#include "kit/text/number_conversion.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

constexpr int16_t location = 99;

bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void require_rounded(double value) {
  const double r = round_half_even(value);
  if (!std::isfinite(value)) return;
  fuzz::require(r == std::floor(r), "rounding gives a whole number");
  const double off = std::fabs(r - value);
  fuzz::require(off <= 0.5, "rounding goes to the nearest whole number");
  fuzz::require(off < 0.5 || std::fmod(r, 2.0) == 0.0, "a half rounds to the even neighbour");
}

// The field value, or nothing when the conversion reports an overflow at its location.
template <class Int, class Convert>
void require_field(double value, Convert convert) {
  const double r = round_half_even(value);
  const bool fits = std::isfinite(r) && r >= std::numeric_limits<Int>::min() && r <= std::numeric_limits<Int>::max();
  try {
    const Int v = convert();
    fuzz::require(fits && v == r, "a field takes the rounded number when it fits");
  } catch (const RunTimeFailure& failure) {
    fuzz::require(!fits && failure.number == error_number::overflow && failure.location == location,
                  "a field fails with an overflow at its location only when the number does not fit");
  }
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  const std::string text(fuzz::as_text(bytes, size));
  const double n = leading_number(text);
  fuzz::require(same_number(n, leading_number(" " + text)), "leading blanks change nothing");
  fuzz::require(same_number(n, leading_number(text + "x")), "a character after the number ends it");
  const double e = leading_number_with_exponent(text);
  fuzz::require(same_number(e, leading_number_with_exponent(" \t\n" + text)),
                "blanks, tabs and line feeds before the reply change nothing");
  if (text.find_first_of("eE\t\n") == std::string::npos)
    fuzz::require(same_number(e, n), "without an exponent or white space both readings agree");
  require_rounded(n);
  require_rounded(e);
  require_field<int16_t>(n, [&] { return int16_value(text, location); });
  require_field<int32_t>(n, [&] { return int32_value(text, location); });
  return 0;
}
