// Which list file names may stand in the index. The door opens a list by the name its record holds
// (trimmed, upper case, at most 12 characters) after the data path, with "\" as a folder separator
// and the name matched without regard to case; a name that the record cannot give back exactly, or
// that another file of the folder shares, would open the wrong list or none.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indexer/numbered_set.h"

namespace velmor {

// Why the door could not open the list file `name` from its record, or nothing when it can.
std::optional<std::string> name_unfit_for_record(std::string_view name);

// The names of one directory scan so far (views of names that outlive the scan), found by their
// upper-cased form.
struct NamesSeen {
  std::vector<std::string_view> names;
  NumberedSet by_upper_case;  // numbers into `names`
};

// Makes room for `count` names.
void reserve_names(NamesSeen& seen, size_t count);

// The earlier name of the scan that `name` differs from only in case, or nothing, in which case
// `name` is taken into the scan. Of such names the door opens the first in name order (the one
// spelt in upper case if there is one, else the first case-insensitive match), so the earlier one
// of a scan in name order is the one whose record is right.
std::optional<std::string> earlier_case_twin(NamesSeen& seen, std::string_view name);

}  // namespace velmor
