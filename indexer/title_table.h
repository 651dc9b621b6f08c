// The titles of the index for the duplicate test: each distinct title once, back to back in one
// text, found by its hash through a set of the titles' numbers. A title takes its own bytes and
// some 20 more, where holding whole records took 176 a record and more: the memory a run touches
// is much of what it costs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

struct TitleTable {
  // The set is open addressing, never more than half full, in slots of 8 bytes; numbers and hashes
  // are kept to 32 bits, as no run holds four thousand million titles in memory.
  struct Slot {
    uint32_t number = 0;  // the title's number, from 1; 0 marks an empty slot
    uint32_t hash = 0;
  };
  std::string text;            // the titles back to back
  std::vector<uint32_t> ends;  // where each title ends in `text`; title n (from 1) starts where n - 1 ends
  std::vector<Slot> slots;     // a power of two of them, by the titles' hashes
};

// Makes room for `count` titles, so that taking them moves neither a title nor a slot.
void reserve_titles(TitleTable& table, size_t count);

// Takes the title into the table; false when it was there already.
bool take_title(TitleTable& table, std::string_view title);

}  // namespace velmor
