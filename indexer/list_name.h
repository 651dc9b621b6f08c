// Which list file names may stand in the index. The door opens a list by the name its record holds
// (trimmed, upper case, at most 12 characters) after the data path, with "\" as a folder separator
// and the name matched without regard to case; a name that the record cannot give back exactly, or
// that another file of the folder shares, would open the wrong list or none.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// A name of a scan that the door could not open from its record, and why.
struct NameRefusal {
  size_t name;  // its place among the scan's names
  std::string reason;
};

// The names of a scan, given in name order, that the door could not open from their records, in
// that order: a name the record cannot give back exactly (longer than 12 characters, holding a
// backslash, beginning or ending with a blank), and a name that differs only in case from the
// one the door opens for their record: the name spelt in upper case if there is one, else the one
// in lower case, else the first in name order.
std::vector<NameRefusal> name_refusals(const std::vector<std::string_view>& names);

}  // namespace velmor
