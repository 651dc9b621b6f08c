#include "kit/dropfiles/dorinfo_def.h"

#include <array>
#include <cstdint>

#include "kit/dropfiles/line_table.h"
#include "kit/dropfiles/session_time.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

using namespace line_rule;

// Lines 1 to 13, in order. Lines 4, 5, 8 and 10 have a further step of their own (see
// finish_lines), and lines 4 and 13 are written by dorinfo_def_text.
constexpr std::array<LineRule, dorinfo_def_lines> line_rules{
    text(&S::bbs_name),            // 1
    kept_text,                     // 2
    kept_text,                     // 3
    text(&S::com_port_text),       // 4
    kept_text,                     // 5
    kept_text,                     // 6
    text(&S::first_name),          // 7
    text(&S::last_name),           // 8
    text(&S::city),                // 9
    text(&S::graphics_text),       // 10
    blank_before(security_level),  // 11
    blank_before(minutes_left),    // 12
    kept_text,                     // 13
};

// The speed of line 5: the rate before " BAUD,N,8,1", or the whole line where a package writes the
// rate alone (57600); the port rule, which comes after it, may make the session local.
std::string speed_of_line_5(const std::string& line) { return line.substr(0, line.find(' ')); }

bool has_small_letters(std::string_view text) { return text != upper_case(text); }

// Synchronet's x: the node in hexadecimal digits, of either case, that fits the node's field.
std::optional<int16_t> hexadecimal_node(std::string_view x) {
  if (x.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : x) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  if (value < 1 || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

// The steps that lines 5, 4, 8 and 10 take beyond their plain reading, and the node and login that
// the file does not give.
void finish_lines(SessionRecord& s, const LocalTime& now) {
  s.connect_speed = speed_of_line_5(kept_line(s, 5));
  take_port(s);
  s.user_name = s.first_name + " " + s.last_name;
  s.colour_flag = s.graphics_text != "0";
  s.node_number = dorinfo_node_of_name(s.drop_file_path).value_or(1);
  take_call_of_unknown_start(s, now);
}

}  // namespace

std::optional<int16_t> dorinfo_node_of_name(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string upper = upper_case(name);
  constexpr std::string_view lead = "DORINFO", tail = ".DEF";
  if (upper.size() < lead.size() + tail.size() || !upper.starts_with(lead) || !upper.ends_with(tail))
    return std::nullopt;
  const std::string_view x = name.substr(lead.size(), name.size() - lead.size() - tail.size());
  if (x.empty()) return 1;
  if (x == "0") return 10;
  const bool enigma_letter =
      x.size() == 1 && x[0] >= 'a' && x[0] <= 'z' && !has_small_letters(name.substr(0, lead.size()));
  if (enigma_letter) return static_cast<int16_t>(x[0] - 'a' + 11);
  return hexadecimal_node(x);
}

bool names_dorinfo_def(std::string_view path) { return dorinfo_node_of_name(path).has_value(); }

void parse_dorinfo_def(SessionRecord& s, const std::vector<std::string>& lines, const LocalTime& now) {
  take_lines(s, lines, line_rules, {.location = drop_location::dorinfo_def});
  finish_lines(s, now);
}

std::string dorinfo_def_text(const SessionRecord& s) {
  std::vector<std::string> lines = written_lines(s, line_rules);
  if (s.local_session) lines[3] = "COM0";
  if (lines[12].empty() && s.lines_past_table.empty()) lines.pop_back();
  return drop_file_text(s, lines);
}

}  // namespace velmor
