#include "indexer/list_name.h"

#include <cstdint>

#include "door/list_index.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

// Raised as the kit's upper_case raises: a to z only.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// FNV-1a over the upper-cased name, which no copy of it is made for.
size_t upper_case_hash(std::string_view name) {
  uint64_t hash = 14695981039346656037u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(upper(c))) * 1099511628211u;
  return static_cast<size_t>(hash);
}

bool same_upper_cased(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

std::optional<std::string> name_unfit_for_record(std::string_view name) {
  if (trim_blanks(name).size() > list_index_layout::file_name.width) return "the name is longer than 12 characters";
  if (name.find('\\') != std::string_view::npos)
    return "the name holds a backslash, which the door takes for a folder separator";
  if (trim_blanks(name).size() != name.size()) return "the name begins or ends with a blank, which the index does not keep";
  return std::nullopt;
}

void reserve_names(NamesSeen& seen, size_t count) {
  seen.names.reserve(count);
  reserve_members(seen.by_upper_case, count);
}

std::optional<std::string> earlier_case_twin(NamesSeen& seen, std::string_view name) {
  const size_t hash = upper_case_hash(name);
  const size_t twin =
      find_member(seen.by_upper_case, hash, [&](size_t n) { return same_upper_cased(seen.names[n - 1], name); });
  if (twin != 0) return std::string(seen.names[twin - 1]);
  seen.names.push_back(name);
  add_member(seen.by_upper_case, seen.names.size(), hash);
  return std::nullopt;
}

}  // namespace velmor
