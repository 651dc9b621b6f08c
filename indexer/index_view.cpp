#include "indexer/index_view.h"

#include "door/list_index.h"
#include "indexer/list_record.h"

namespace velmor {
namespace {

// The title of a record read at the given bytes, the missing ones zero as a short read leaves them.
std::string title_of_read(std::string bytes) {
  bytes.resize(list_index_layout::record_size, '\0');
  return record_title(bytes);
}

}  // namespace

IndexView load_index_view(const std::string& index_path, const std::function<void()>& on_wait) {
  using list_index_layout::record_size;
  IndexView view;
  view.file = open_locked(index_path, on_wait);
  const std::string bytes = read_locked(view.file);
  const size_t whole = bytes.size() / record_size;
  view.titles.reserve(whole);
  for (size_t n = 0; n < whole; ++n)
    view.titles.insert(record_title(std::string_view(bytes).substr(n * record_size, record_size)));
  view.tail_title = title_of_read(bytes.substr(whole * record_size));
  view.next_record = static_cast<int64_t>(whole) + 1;
  return view;
}

bool holds_title(const IndexView& view, const std::string& title) {
  return title == view.tail_title || view.titles.contains(title);
}

void append_record(IndexView& view, const std::string& record) {
  const int64_t offset = (view.next_record - 1) * static_cast<int64_t>(list_index_layout::record_size);
  write_whole_at(view.file, offset, record);
  view.titles.insert(record_title(record));
  view.tail_title = title_of_read({});
  ++view.next_record;
}

}  // namespace velmor
