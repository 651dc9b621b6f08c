// The read, write back and read again of a text drop file, with its properties.
#include "fuzz/text_round_trip.h"

#include "fuzz/fuzz_check.h"
#include "platform/files.h"
#include "pure/exit_and_failure.h"

namespace velmor::fuzz {
namespace {

const LocalTime now{1995, 12, 21, 10, 49, 0, 0};

// The record that a written-back text reads as, with no time passed since.
SessionRecord read_back(const std::string& text, const TextDropFile& format) {
  SessionRecord s;
  format.parse(s, split_lines(text), now);
  s.minutes_left = s.minutes_left_at_start;
  return s;
}

}  // namespace

std::optional<RoundTrip> check_text_round_trip(std::string_view file, const TextDropFile& format) {
  RoundTrip trip;
  try {
    format.parse(trip.first, split_lines(file), now);
  } catch (const RunTimeFailure& failure) {
    require((failure.number == error_number::overflow ||
             (format.further_failure != 0 && failure.number == format.further_failure)) &&
                failure.location == format.location,
            "a drop file that does not read fails only as its format documents, at its location");
    return std::nullopt;
  }
  if (!format.text) return trip;
  // No time has passed: the minutes left go back as they came.
  trip.first.minutes_left = trip.first.minutes_left_at_start;
  std::string text = format.text(trip.first);
  if (format.settles_at_second_rewrite) text = format.text(read_back(text, format));
  trip.again = read_back(text, format);
  require(format.text(trip.again) == text, "a written-back drop file rewrites to the same text");
  require(trip.again.minutes_left_at_start == trip.first.minutes_left_at_start &&
              trip.again.security_level == trip.first.security_level,
          "a written-back drop file reads back the same minutes and security level");
  return trip;
}

}  // namespace velmor::fuzz
