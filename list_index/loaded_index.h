// What the door keeps of the list index (the records of record.h) and how it loads it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list_index/record.h"
#include "platform/files.h"

namespace velmor {

// What the door keeps of the index: the name and title of every entry, without the blanks that end
// them, one after the other in one buffer (a large index is held in as few pages as it needs).
// Entries 0 to slot_count - 1 may be asked for: slot_count is round(length / 176 + 1) and at least
// one past the last entry, as the loader reads one record past it; a slot the file does not hold
// reads as zero bytes.
struct ListIndex {
  int entry_count = 0;
  size_t slot_count = 2;
  std::string fields;          // entry k's name, then its title, for k from 1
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
