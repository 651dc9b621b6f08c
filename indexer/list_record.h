// The list index record that the builder makes for one list file (layout in door/list_index.h).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "door/list_index.h"

namespace velmor {

// A record's bytes, held without an allocation of their own.
using RecordBytes = std::array<char, list_index_layout::record_size>;

// The 176-byte record for the list file `name` whose first two lines are given.
// Every field is set: the name trimmed and upper-cased; of that upper-cased name, the two characters
// before the first "." (blanks when that "." stands at position 1 or 2, or there is none) and the
// first two characters after it (blank-padded, blanks when there is no "."); both lines trimmed,
// upper-cased, cut or padded to 80.
RecordBytes list_record_bytes(std::string_view name, std::string_view first_line, std::string_view second_line);

// Room for a title as a record holds it.
using TitleBytes = std::array<char, list_index_layout::title.width>;

// The title that a record made from this first line holds, without the blanks at either end (what
// record_title gives for that record), made in `room` without the record: the duplicate test's
// title, for a list that most often has its record already.
std::string_view title_as_stored(std::string_view first_line, TitleBytes& room);

// The record's title with the blanks at both ends removed, as a view into the record: what the
// duplicate test compares. For a record made by list_record this is the first line trimmed,
// upper-cased, cut to 80 and trimmed again.
std::string_view record_title(std::string_view record);

}  // namespace velmor
