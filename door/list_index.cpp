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
  // One open and one read; every menu page then uses what was loaded.
  const std::string bytes = read_record_file(path);
  const auto slots = static_cast<size_t>(std::nearbyint(static_cast<double>(bytes.size()) / record_size + 1)) + 1;

  // Slots not read from the file hold zero bytes, like every entry of a fixed-width table.
  const std::string no_name(file_name.width, '\0'), no_title(title.width, '\0');
  ListIndex index;
  index.names.reserve(slots);
  index.titles.reserve(slots);
  index.names.push_back(no_name);
  index.titles.push_back(no_title);

  // Take one record past the last whole one, as the door always has: a short one ends the loop, with
  // zero bytes for what the file does not hold.
  const std::string_view all(bytes);
  int count = 0;
  for (bool at_end = false; !at_end;) {
    ++count;
    std::string_view record = all.substr(std::min(all.size(), (count - 1) * record_size), record_size);
    at_end = record.size() < record_size;
    std::string partial;
    if (at_end) {
      partial = std::string(record);
      partial.resize(record_size, '\0');
      record = partial;
    }
    index.names.emplace_back(field_of(record, file_name));
    index.titles.emplace_back(field_of(record, title));
  }
  index.names.resize(slots, no_name);
  index.titles.resize(slots, no_title);
  if (index.names[count][0] == '\0') --count;  // the zero-filled read beyond the end
  index.entry_count = count;
  return index;
}

}  // namespace velmor
