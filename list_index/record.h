// The list index file tentrix.idx: a plain sequence of 176-byte records, one per Top Ten list,
// numbered from 1 by their position; only ever appended to.
//
//   offset width field
//        0    12 file_name    the list file's name, upper case, blank-padded
//       12     2 name_tail    the two characters before the name's first "."
//       14     2 ext_head     the first two characters of the extension, blank-padded
//       16    80 title        the list's first line, trimmed, upper case, cut or blank-padded
//       96    80 second_line  the list's second line, prepared like the title
//
// No field ends in a zero byte; multi-byte numbers do not occur. velidx makes the records, the
// door reads them (loaded_index.h).
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmor {

inline constexpr const char* list_index_name = "tentrix.idx";

struct ListIndexField {
  size_t offset;
  size_t width;
};

namespace list_index_layout {
constexpr ListIndexField file_name{0, 12};
constexpr ListIndexField name_tail{12, 2};
constexpr ListIndexField ext_head{14, 2};
constexpr ListIndexField title{16, 80};
constexpr ListIndexField second_line{96, 80};
constexpr size_t record_size = 176;
static_assert(second_line.offset + second_line.width == record_size, "the fields fill the record without gaps");
}  // namespace list_index_layout

// The bytes of one field of a record.
std::string_view field_of(std::string_view record, ListIndexField field);
// Puts a value into its field, left-justified, blank-padded or cut.
void put_field(std::string& record, ListIndexField field, std::string_view value);

// A record's bytes, held without an allocation of their own.
using RecordBytes = std::array<char, list_index_layout::record_size>;

// The record for the list file `name` whose first two lines are given.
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
// duplicate test compares. For a record made by list_record_bytes this is the first line trimmed,
// upper-cased, cut to 80 and trimmed again.
std::string_view record_title(std::string_view record);

}  // namespace velmor
