// The table of lines that every text drop file is read and written back by: one rule per line,
// saying which field of the session record it fills and is written from, or that it is a kept line.
// Each format lists its rules and adds the steps that its own lines take beyond them.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/dropfiles/session_record.h"

namespace velmor {

enum class LineForm : uint8_t {
  text,
  int16,
  int32,
  yes_no,      // a flag, on exactly for "Y"; written "Y" or "N"
  true_false,  // a flag, on for "TRUE" in any case; written "TRUE" or "FALSE"
  kept_text,
  kept_int16,
  kept_int32,
  minutes_left,  // read into minutes_left_at_start, written from the minutes left now
  minutes_used,  // not read; written from the minutes used now
};

// How one line is read and written back.
struct LineRule {
  LineForm form;
  std::string SessionRecord::*text = nullptr;
  int16_t SessionRecord::*int16 = nullptr;
  int32_t SessionRecord::*int32 = nullptr;
  bool SessionRecord::*flag = nullptr;
  // A number that the door changes while it runs: one too large for its field is an overflow, as
  // the door could not write it back. Any other number is held at its field's limit and its line
  // written back as read.
  bool changed_by_door = false;
  bool blank_before = false;  // a number that is not negative is written with a blank before it
};

// The rules, for the formats' tables.
namespace line_rule {
using S = SessionRecord;
constexpr LineRule text(std::string S::*m) { return {.form = LineForm::text, .text = m}; }
constexpr LineRule number(int16_t S::*m) { return {.form = LineForm::int16, .int16 = m}; }
constexpr LineRule number(int32_t S::*m) { return {.form = LineForm::int32, .int32 = m}; }
constexpr LineRule yes_no(bool S::*m) { return {.form = LineForm::yes_no, .flag = m}; }
constexpr LineRule true_false(bool S::*m) { return {.form = LineForm::true_false, .flag = m}; }
constexpr LineRule security_level{.form = LineForm::int32, .int32 = &S::security_level, .changed_by_door = true};
constexpr LineRule minutes_left{.form = LineForm::minutes_left, .changed_by_door = true};
constexpr LineRule minutes_used{.form = LineForm::minutes_used};
constexpr LineRule kept_text{.form = LineForm::kept_text};
constexpr LineRule kept_int16{.form = LineForm::kept_int16};
constexpr LineRule kept_int32{.form = LineForm::kept_int32};
// The same rule, its number written " 30" style.
constexpr LineRule blank_before(LineRule r) {
  r.blank_before = true;
  return r;
}
}  // namespace line_rule

struct LineReading {
  int16_t location = 0;  // where an overflow is reported
  bool trimmed = true;   // each line is trimmed of blanks before it is taken
};

// Takes lines 1 to rules.size() into the record by the rules, and the lines after them as read; a
// line the file does not have reads as empty text and as 0. A number the door changes that does not
// fit its field raises RunTimeFailure{6, reading.location}.
void take_lines(SessionRecord& s, const std::vector<std::string>& lines, std::span<const LineRule> rules,
                const LineReading& reading);

// Lines 1 to rules.size() as the record now has them; each format then mends its own lines.
std::vector<std::string> written_lines(const SessionRecord& s, std::span<const LineRule> rules);

// The file's text: the table's lines as the format writes them, then the lines past its table as
// read, each ended by CR LF.
std::string drop_file_text(const SessionRecord& s, const std::vector<std::string>& lines);

// Kept line n, or empty text when there is none.
std::string kept_line(const SessionRecord& s, int n);

// The port rule of the files that name their port as a text: "COM2" or "COM2:" is port 2, and a
// bare number ("1", as some packages write it) is that port. A port outside 1 to 15 is none, and
// makes the session local: true then.
bool take_port(SessionRecord& s);

}  // namespace velmor
