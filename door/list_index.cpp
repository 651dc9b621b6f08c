#include "door/list_index.h"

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
  const int64_t length = file_length_creating(path);
  const auto slots = static_cast<size_t>(std::nearbyint(static_cast<double>(length) / record_size + 1)) + 1;

  // Slots not read from the file hold zero bytes, like every entry of a fixed-width table.
  const std::string no_name(file_name.width, '\0'), no_title(title.width, '\0');
  ListIndex index;
  index.names.assign(slots, no_name);
  index.titles.assign(slots, no_title);

  // Read one record past the last whole one, as the door always has; a short read ends the loop.
  int count = 0;
  for (bool at_end = false; !at_end;) {
    ++count;
    const Record r = read_record(path, count, record_size);
    at_end = r.bytes_read < record_size;
    if (static_cast<size_t>(count) >= index.names.size()) {  // the builder appended since the length was taken
      index.names.resize(count + 1, no_name);
      index.titles.resize(count + 1, no_title);
    }
    index.names[count] = std::string(field_of(r.bytes, file_name));
    index.titles[count] = std::string(field_of(r.bytes, title));
  }
  if (index.names[count][0] == '\0') --count;  // the zero-filled read beyond the end
  index.entry_count = count;
  return index;
}

}  // namespace velmor
