#include "indexer/list_record.h"

#include "door/list_index.h"
#include "kit/text/string_functions.h"

namespace velmor {
namespace {

// The characters before and after the name's first ".".
struct NameParts {
  std::string_view name_tail;
  std::string_view ext_head;
};

NameParts name_parts(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  NameParts parts;
  if (dot >= 2) parts.name_tail = name.substr(dot - 2, 2);
  parts.ext_head = name.substr(dot + 1, 2);
  return parts;
}

std::string prepared_line(std::string_view line) { return upper_case(trim_blanks(line)); }

}  // namespace

std::string list_record(std::string_view name, std::string_view first_line, std::string_view second_line) {
  namespace layout = list_index_layout;
  std::string record(layout::record_size, ' ');
  // From the name as a DOS directory search gives it, so the same lists give the same bytes there.
  const std::string dos_name = upper_case(trim_blanks(name));
  const NameParts parts = name_parts(dos_name);
  put_field(record, layout::file_name, dos_name);
  put_field(record, layout::name_tail, parts.name_tail);
  put_field(record, layout::ext_head, parts.ext_head);
  put_field(record, layout::title, prepared_line(first_line));
  put_field(record, layout::second_line, prepared_line(second_line));
  return record;
}

std::string title_as_stored(std::string_view first_line) {
  return trim_blanks(std::string_view(prepared_line(first_line)).substr(0, list_index_layout::title.width));
}

std::string record_title(std::string_view record) { return trim_blanks(field_of(record, list_index_layout::title)); }

}  // namespace velmor
