// The list index record that the builder makes for one list file (layout in door/list_index.h).
#pragma once
#include <string>
#include <string_view>

namespace velmor {

// The 176-byte record for the list file `name` whose first two lines are given. Every field is set:
// the name trimmed and upper-cased; of that upper-cased name, the two characters before the first "."
// (blanks when that "." stands at position 1 or 2, or there is none) and the first two characters
// after it (blank-padded, blanks when there is no "."); both lines trimmed, upper-cased, cut or
// padded to 80.
std::string list_record(std::string_view name, std::string_view first_line, std::string_view second_line);

// The title that a record made from this first line holds, without the blanks at either end: what
// the duplicate test compares, found without making the record.
std::string title_as_stored(std::string_view first_line);

// The record's title with the blanks at both ends removed: what the duplicate test compares. For a
// record made by list_record this is the first line trimmed, upper-cased, cut to 80 and trimmed again.
std::string record_title(std::string_view record);

}  // namespace velmor
