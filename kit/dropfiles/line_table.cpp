#include "kit/dropfiles/line_table.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "kit/dropfiles/drop_text.h"
#include "kit/text/number_conversion.h"
#include "kit/text/string_functions.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

// A number line's value in a field of type Int. One that does not fit is an overflow when the door
// changes the field; otherwise the field takes its limit on that side and the line is kept as read,
// so that the BBS gets back what it wrote (a download allowance in bytes, a speed in a port line).
template <class Int>
Int number_of(SessionRecord& s, int n, const std::string& line, const LineRule& r, int16_t location) {
  const double value = round_half_even(leading_number(line));
  constexpr double low = std::numeric_limits<Int>::min(), high = std::numeric_limits<Int>::max();
  if (value >= low && value <= high) return static_cast<Int>(value);
  if (r.changed_by_door) throw RunTimeFailure{error_number::overflow, location};
  s.unfit_number_lines[n] = line;
  return value > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

// A kept number as its decimal text, or as read when it does not fit.
template <class Int>
std::string kept_number(SessionRecord& s, int n, const std::string& line, const LineRule& r, int16_t location) {
  const Int value = number_of<Int>(s, n, line, r, location);
  return s.unfit_number_lines.contains(n) ? line : std::to_string(value);
}

// Line n into the record by its rule; a line taken anew forgets what an earlier file's line n was.
void take_line(SessionRecord& s, int n, const std::string& line, const LineRule& r, int16_t location) {
  s.unfit_number_lines.erase(n);
  switch (r.form) {
    case LineForm::text: s.*r.text = line; break;
    case LineForm::int16: s.*r.int16 = number_of<int16_t>(s, n, line, r, location); break;
    case LineForm::int32: s.*r.int32 = number_of<int32_t>(s, n, line, r, location); break;
    case LineForm::yes_no: s.*r.flag = flag_from_yes(trim_blanks(line)); break;
    case LineForm::true_false: s.*r.flag = upper_case(trim_blanks(line)) == "TRUE"; break;
    case LineForm::kept_text: s.kept_lines[n] = line; break;
    case LineForm::kept_int16: s.kept_lines[n] = kept_number<int16_t>(s, n, line, r, location); break;
    case LineForm::kept_int32: s.kept_lines[n] = kept_number<int32_t>(s, n, line, r, location); break;
    case LineForm::minutes_left: s.minutes_left_at_start = number_of<int16_t>(s, n, line, r, location); break;
    case LineForm::minutes_used: break;  // computed while the door runs
  }
}

// A number as the format writes it: decimal, with a blank before it where the rule says so.
std::string number_text(int64_t value, const LineRule& r) {
  return (r.blank_before && value >= 0 ? " " : "") + std::to_string(value);
}

// Line n as the record now has it; a number that did not fit goes back as it was read.
std::string written_line(const SessionRecord& s, int n, const LineRule& r) {
  if (const auto unfit = s.unfit_number_lines.find(n); unfit != s.unfit_number_lines.end()) return unfit->second;
  switch (r.form) {
    case LineForm::text: return s.*r.text;
    case LineForm::int16: return number_text(s.*r.int16, r);
    case LineForm::int32: return number_text(s.*r.int32, r);
    case LineForm::yes_no: return yes_no(s.*r.flag);
    case LineForm::true_false: return s.*r.flag ? "TRUE" : "FALSE";
    case LineForm::kept_text:
    case LineForm::kept_int16:
    case LineForm::kept_int32: return kept_line(s, n);
    case LineForm::minutes_left: return number_text(s.minutes_left, r);
    case LineForm::minutes_used: return number_text(s.minutes_used, r);
  }
  return "";
}

}  // namespace

void take_lines(SessionRecord& s, const std::vector<std::string>& lines, std::span<const LineRule> rules,
                const LineReading& reading) {
  for (size_t i = 0; i < rules.size(); ++i) {
    const std::string line = i >= lines.size() ? std::string() : reading.trimmed ? trim_blanks(lines[i]) : lines[i];
    take_line(s, static_cast<int>(i + 1), line, rules[i], reading.location);
  }
  s.lines_past_table.assign(lines.begin() + static_cast<ptrdiff_t>(std::min(lines.size(), rules.size())), lines.end());
}

std::vector<std::string> written_lines(const SessionRecord& s, std::span<const LineRule> rules) {
  std::vector<std::string> out;
  for (size_t i = 0; i < rules.size(); ++i) out.push_back(written_line(s, static_cast<int>(i + 1), rules[i]));
  return out;
}

std::string drop_file_text(const SessionRecord& s, const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  for (const std::string& line : s.lines_past_table) out += line + "\r\n";
  return out;
}

std::string kept_line(const SessionRecord& s, int n) {
  const auto it = s.kept_lines.find(n);
  return it == s.kept_lines.end() ? std::string() : it->second;
}

bool take_port(SessionRecord& s) {
  const std::string& text = s.com_port_text;
  const bool bare = !text.empty() && text[0] >= '0' && text[0] <= '9';
  const double port = round_half_even(leading_number(bare ? text : text_mid(text, 4)));
  if (port >= 1 && port <= 15) {
    s.com_port = static_cast<int16_t>(port);
    return false;
  }
  s.com_port = 0;
  s.connect_speed = "LOCAL";
  return true;
}

}  // namespace velmor
