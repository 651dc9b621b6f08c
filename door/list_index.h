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
// No field ends in a zero byte; multi-byte numbers do not occur.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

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

// What the door keeps of the index: the name and title of every entry, without the blanks that end
// them, one after the other in one buffer (a large index is held in as few pages as it needs).
// Entries 0 to slot_count - 1 may be asked for: slot_count is round(length / 176 + 1) and at least
// one past the last entry, as the loader reads one record past it; a slot the file does not hold
// reads as zero bytes.
struct ListIndex {
  int entry_count = 0;
  size_t slot_count = 2;
  std::string fields;         // entry k's name, then its title, for k from 1
  std::vector<uint32_t> ends;  // where each of those fields ends in `fields`
  FileStamp file;              // the index file as it was when it was loaded
};

// The 12-byte name and the 80-byte title of entry k, as the record holds them.
std::string entry_name(const ListIndex& index, size_t k);
std::string entry_title(const ListIndex& index, size_t k);

// The index the bytes of an index file make: a partial last record counts with zero bytes for what
// is missing, unless its first byte is a zero byte.
ListIndex list_index_of(std::string_view bytes);

// Loads the index as the door does, in one open and one pass; a missing file is created empty.
ListIndex load_list_index(const std::string& path);

}  // namespace velmor
