#include "indexer/list_name.h"

#include "door/list_index.h"
#include "kit/text/string_functions.h"

namespace velmor {

std::optional<std::string> name_unfit_for_record(std::string_view name) {
  if (trim_blanks(name).size() > list_index_layout::file_name.width) return "the name is longer than 12 characters";
  if (name.find('\\') != std::string_view::npos)
    return "the name holds a backslash, which the door takes for a folder separator";
  if (trim_blanks(name).size() != name.size()) return "the name begins or ends with a blank, which the index does not keep";
  return std::nullopt;
}

std::optional<std::string> earlier_case_twin(NamesSeen& seen, const std::string& name) {
  const auto [first, is_new] = seen.first_by_upper_case.try_emplace(upper_case(name), name);
  if (is_new) return std::nullopt;
  return first->second;
}

}  // namespace velmor
