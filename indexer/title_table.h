// The titles of the index's records for the duplicate test: the records' numbers in a hash set,
// their titles compared in the records themselves, so that holding every title of a large index
// costs neither a copy of a title nor an allocation of its own.
#pragma once
#include <cstddef>
#include <string_view>

#include "indexer/numbered_set.h"

namespace velmor {

using TitleTable = NumberedSet;

// True when a record of `records` (whole records, back to back) taken into the table has this title.
bool holds_title(const TitleTable& table, std::string_view records, std::string_view title);

// Takes record `record` (from 1) of `records` into the table, unless its title is there already.
void take_title(TitleTable& table, std::string_view records, size_t record);

}  // namespace velmor
