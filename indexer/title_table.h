// The titles of the index's records for the duplicate test: a hash table of record numbers whose
// titles are compared in the records themselves, so that holding every title of a large index
// costs neither a copy of a title nor an allocation of its own.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace velmor {

struct TitleTable {
  struct Slot {
    size_t record = 0;  // from 1; 0 marks an empty slot
    size_t hash = 0;
  };
  std::vector<Slot> slots;  // a power of two of them, never more than half in use
  size_t used = 0;
};

// Makes room for `count` titles in all, so that taking them moves no slot.
void reserve_titles(TitleTable& table, size_t count);

// True when a record of `records` (whole records, back to back) taken into the table has this title.
bool holds_title(const TitleTable& table, std::string_view records, std::string_view title);

// Takes record `record` (from 1) of `records` into the table, unless its title is there already.
void take_title(TitleTable& table, std::string_view records, size_t record);

}  // namespace velmor
