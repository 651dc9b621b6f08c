// The titles of the index for the duplicate test: each distinct title once, back to back in one
// text, found through a hash set of their numbers. A title takes its own bytes and some 20 more,
// where holding whole records took 176 a record and more: the memory a run touches is much of what
// it costs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "indexer/numbered_set.h"

namespace velmor {

struct TitleTable {
  std::string text;            // the titles back to back
  std::vector<uint32_t> ends;  // where each title ends in `text`; title n (from 1) starts where n - 1 ends
  NumberedSet numbers;         // the titles' numbers, by the titles' hashes
};

// Makes room for `count` titles, so that taking them moves neither a title nor a slot.
void reserve_titles(TitleTable& table, size_t count);

// Takes the title into the table; false when it was there already.
bool take_title(TitleTable& table, std::string_view title);

}  // namespace velmor
