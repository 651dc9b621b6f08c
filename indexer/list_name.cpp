#include "indexer/list_name.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "kit/text/string_functions.h"
#include "kit/text/text_in_place.h"
#include "list_index/record.h"

namespace velmor {
namespace {

std::optional<std::string> unfit_for_record(std::string_view name) {
  const size_t trimmed_length = blanks_trimmed(name).size();
  if (trimmed_length > list_index_layout::file_name.width) return "the name is longer than 12 characters";
  if (name.find('\\') != std::string_view::npos)
    return "the name holds a backslash, which the door takes for a folder separator";
  if (trimmed_length != name.size()) return "the name begins or ends with a blank, which the index does not keep";
  return std::nullopt;
}

// A name fit for a record, with its upper-cased start as a number for the sort.
struct Fit {
  uint64_t upper_start;
  size_t name;
};

// The order of the names upper-cased, byte by byte: 0 when they differ only in case.
int upper_cased_order(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(raised(a[i]));
    const unsigned char y = static_cast<unsigned char>(raised(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool all_of_case(std::string_view name, bool upper) {
  return std::all_of(name.begin(), name.end(),
                     [upper](char c) { return upper ? !(c >= 'a' && c <= 'z') : !(c >= 'A' && c <= 'Z'); });
}

// Of names that differ only in case (in name order), the one the door opens for their record, which
// holds the name upper-cased: that spelling if it is there, else the lower-case one (tried before the
// folder is read), else the first in name order.
size_t name_the_door_opens(const std::vector<std::string_view>& names, std::span<const Fit> twins) {
  for (const bool upper : {true, false})
    for (const Fit& twin : twins)
      if (all_of_case(names[twin.name], upper)) return twin.name;
  return twins.front().name;
}

}  // namespace

std::vector<NameRefusal> name_refusals(const std::vector<std::string_view>& names) {
  std::vector<NameRefusal> refusals;
  std::vector<Fit> fit;
  fit.reserve(names.size());
  for (size_t n = 0; n < names.size(); ++n) {
    if (std::optional<std::string> reason = unfit_for_record(names[n]))
      refusals.push_back({n, std::move(*reason)});
    else
      fit.push_back({start_order(names[n], true), n});
  }
  // Sorted upper-cased, names that differ only in case stand together, the earliest first: one
  // pass finds them all, where looking each name up among those before it goes all over memory.
  std::sort(fit.begin(), fit.end(), [&](const Fit& a, const Fit& b) {
    if (a.upper_start != b.upper_start) return a.upper_start < b.upper_start;
    const int order = upper_cased_order(names[a.name], names[b.name]);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  for (size_t first = 0, end = 0; first < fit.size(); first = end) {
    end = first + 1;
    while (end < fit.size() && fit[end].upper_start == fit[first].upper_start &&
           upper_cased_order(names[fit[first].name], names[fit[end].name]) == 0)
      ++end;
    const std::span<const Fit> twins(fit.data() + first, end - first);
    const size_t kept = name_the_door_opens(names, twins);
    const std::string keeper(names[kept]);
    for (const Fit& twin : twins)
      if (twin.name != kept)
        refusals.push_back({twin.name, "the name differs from " + keeper + " only in case, and the door would open " +
                                           keeper + " for it"});
  }
  std::sort(refusals.begin(), refusals.end(),
            [](const NameRefusal& a, const NameRefusal& b) { return a.name < b.name; });
  return refusals;
}

}  // namespace velmor
