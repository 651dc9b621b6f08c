#include "kit/dropfiles/gtuser_bbs.h"

#include <algorithm>
#include <array>

#include "kit/dropfiles/session_time.h"
#include "kit/dropfiles/text_drop_files.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

constexpr int16_t location = drop_location::gtuser_bbs;
constexpr size_t word_count = 9;

// The security level the line's first character stands for: digits, capitals and small letters
// count down from 62, 52 and 26; anything else is 63.
int32_t security_of(char c) {
  if (c >= '0' && c <= '9') return 110 - c;
  if (c >= 'A' && c <= 'Z') return 117 - c;
  if (c >= 'a' && c <= 'z') return 123 - c;
  return 63;
}

// Words 2 to 9 (index 2 to 9; 0 and 1 unused). Word k runs from the k-1st blank to just before the
// kth, trimmed; the 7th blank is looked for from two characters past the 6th.
std::array<std::string, word_count + 1> words_of(const std::string& line) {
  std::array<size_t, word_count + 1> blank{};
  for (size_t k = 1; k <= word_count; ++k) {
    const size_t from = k == 1 ? 0 : blank[k - 1] + (k == 7 ? 2 : 1);
    blank[k] = from < line.size() ? line.find(' ', from) : std::string::npos;
    if (blank[k] == std::string::npos) throw RunTimeFailure{error_number::illegal_function_call, location};
  }
  std::array<std::string, word_count + 1> words;
  for (size_t k = 2; k <= word_count; ++k) words[k] = trim_blanks(line.substr(blank[k - 1], blank[k] - blank[k - 1]));
  return words;
}

// The speed of word 5: the rate after the comma of "19200,2400", and LOCAL for a local caller.
std::string speed_of(const std::string& word) {
  if (word.find("LOCAL") != std::string::npos) return "LOCAL";
  const size_t comma = word.find(',');
  if (comma == std::string::npos) return word;
  std::string speed = word.substr(comma + 1);
  speed.erase(speed.find_last_not_of(' ') + 1);
  return speed;
}

}  // namespace

void parse_gtuser_bbs(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  const std::string line = lines.empty() ? std::string() : trim_blanks(lines[0]);
  const auto words = words_of(line);
  s.security_level = security_of(line[0]);
  s.first_name = words[2];
  s.user_name = words[2] + " " + (words[3] == ";" ? " " : words[3]);
  s.connect_speed = speed_of(words[5]);
  if (words[6] == "ANSI") s.colour_flag = true;
  s.last_date_on = words[7];
  s.login_time_text = text_right(line, 5);
  s.login_minute = minutes_of_time_text(s.login_time_text);
  int elapsed = minute_of_day(now) - s.login_minute;
  if (elapsed < 0) elapsed += 1440;  // the call began before midnight
  const double allowed = std::min(leading_number(words[8]), leading_number(words[9]));
  s.minutes_left_at_start = to_int16(allowed - elapsed, location);
  s.local_display = true;
}

void read_gtuser_bbs(Kit& kit, const DropFileFormat& format) {
  const std::vector<std::string>& lines = kit.config.file.lines;
  SessionRecord& s = kit.session;
  if (lines.size() >= 5) {
    s.com_port_text = trim_blanks(lines[4]);
    s.com_port = int16_value(lines[4], configuration_location);
  }
  if (lines.size() >= 6) s.node_number = int16_value(lines[5], configuration_location);
  s.com_port = std::max<int16_t>(s.com_port, 1);
  s.node_number = std::max<int16_t>(s.node_number, 1);
  read_text_drop_file(kit, format.read_location, parse_gtuser_bbs);
}

}  // namespace velmor
