#include "door/list_index.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"

namespace velmor {

std::string_view field_of(std::string_view record, ListIndexField field) { return record.substr(field.offset, field.width); }

void put_field(std::string& record, ListIndexField field, std::string_view value) {
  std::string padded(value.substr(0, field.width));
  padded.resize(field.width, ' ');
  record.replace(field.offset, field.width, padded);
}

ListIndex load_list_index(const std::string& path) {
  using namespace list_index_layout;
  // Slots not read from the file hold zero bytes, like every entry of a fixed-width table.
  const std::string no_name(file_name.width, '\0'), no_title(title.width, '\0');
  ListIndex index;
  index.names.push_back(no_name);
  index.titles.push_back(no_title);
  const auto take = [&index](std::string_view record) {
    index.names.emplace_back(field_of(record, file_name));
    index.titles.emplace_back(field_of(record, title));
  };

  // One open and one pass; every menu page then uses what was loaded.
  size_t length = 0;
  std::string partial;
  read_records_in_one_pass(path, record_size, [&](std::string_view piece) {
    length += piece.size();
    for (; piece.size() >= record_size; piece.remove_prefix(record_size)) take(piece.substr(0, record_size));
    partial = piece;
  });
  // The door has always read one record past the last whole one: a partial record, or none, with
  // zero bytes for what the file does not hold.
  partial.resize(record_size, '\0');
  take(partial);
  auto count = static_cast<int>(index.names.size()) - 1;
  if (index.names[count][0] == '\0') --count;  // the zero-filled read beyond the end
  index.entry_count = count;

  const auto slots = static_cast<size_t>(std::nearbyint(static_cast<double>(length) / record_size + 1)) + 1;
  index.names.resize(std::max(slots, index.names.size()), no_name);
  index.titles.resize(std::max(slots, index.titles.size()), no_title);
  return index;
}

}  // namespace velmor
