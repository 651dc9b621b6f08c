#include "indexer/index_view.h"

#include <algorithm>
#include <cstring>

#include "list_index/record.h"
#include "platform/descriptor.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

using list_index_layout::record_size;

// Records read and written at a time: 45,056 bytes, eleven pages, in a buffer used again and again.
constexpr size_t records_at_a_time = 256;

// The title of a record read at the given bytes, the missing ones zero as a short read leaves them.
std::string title_of_read(std::string_view bytes) {
  std::string record(bytes);
  record.resize(record_size, '\0');
  return std::string(record_title(record));
}

}  // namespace

IndexView load_index_view(const std::string& index_path, const std::function<void()>& on_wait) {
  IndexView view;
  view.file = open_locked(index_path, on_wait);
  const int fd = view.file.file.fd;
  // Room for a title a record, up to a million of them; a larger index grows the table as it goes.
  if (const size_t length = file_size(fd); length > 0)
    reserve_titles(view.titles, std::min<size_t>(length / record_size, size_t{1} << 20));
  std::string piece(records_at_a_time * record_size, '\0');
  size_t held = 0;  // bytes of the piece not taken yet: less than a record, after each pass
  size_t offset = 0;
  for (size_t got; (got = read_at(fd, piece.data() + held, piece.size() - held, offset)) > 0;) {
    offset += got;
    held += got;
    const std::string_view bytes(piece.data(), held);
    size_t at = 0;
    for (; held - at >= record_size; at += record_size)
      take_title(view.titles, record_title(bytes.substr(at, record_size)));
    view.loaded += at / record_size;
    std::memmove(piece.data(), piece.data() + at, held - at);
    held -= at;
  }
  view.tail_title = title_of_read(std::string_view(piece.data(), held));
  view.written = view.loaded;
  view.unwritten.reserve(records_at_a_time * record_size);
  return view;
}

void add_list(IndexView& view, std::string_view name, std::string_view first_line, std::string_view second_line) {
  TitleBytes room;
  const std::string_view title = title_as_stored(first_line, room);
  if (title == view.tail_title || !take_title(view.titles, title)) return;
  const RecordBytes record = list_record_bytes(name, first_line, second_line);
  view.unwritten.append(record.data(), record.size());
  // Past a record just added the read finds no byte: a title of zero bytes.
  view.tail_title.assign(list_index_layout::title.width, '\0');
  if (view.unwritten.size() >= records_at_a_time * record_size) write_new_records(view);
}

void write_new_records(IndexView& view) {
  if (view.unwritten.empty()) return;
  size_t kept = 0;
  // The records that stay are counted, and the rest dropped, whether the write fails or not.
  const auto settle = [&] {
    view.written += kept / record_size;
    view.unwritten.clear();
  };
  try {
    write_whole_at(view.file, static_cast<int64_t>(view.written * record_size), view.unwritten,
                   {.unit = record_size, .kept = &kept});
  } catch (const RunTimeFailure&) {
    settle();
    throw;
  }
  settle();
}

}  // namespace velmor
