#include "indexer/index_view.h"

#include "door/list_index.h"
#include "indexer/list_record.h"
#include "platform/files.h"

namespace velmor {
namespace {

// The title of a record read at the given bytes, the missing ones zero as a short read leaves them.
std::string title_of_read(std::string bytes) {
  bytes.resize(list_index_layout::record_size, '\0');
  return record_title(bytes);
}

}  // namespace

IndexView load_index_view(const std::string& index_path) {
  using list_index_layout::record_size;
  file_length_creating(index_path);
  const std::string bytes = read_file(index_path);
  const size_t whole = bytes.size() / record_size;

  IndexView view;
  for (size_t n = 0; n < whole; ++n)
    view.titles.insert(record_title(std::string_view(bytes).substr(n * record_size, record_size)));
  view.tail_title = title_of_read(bytes.substr(whole * record_size));
  view.next_record = static_cast<int64_t>(whole) + 1;
  return view;
}

bool holds_title(const IndexView& view, const std::string& title) {
  return title == view.tail_title || view.titles.contains(title);
}

void append_record(IndexView& view, const std::string& index_path, const std::string& record) {
  write_record(index_path, view.next_record, record);
  view.titles.insert(record_title(record));
  view.tail_title = title_of_read({});
  ++view.next_record;
}

}  // namespace velmor
