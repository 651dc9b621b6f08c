#include "indexer/index_view.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "door/list_index.h"
#include "indexer/list_record.h"
#include "indexer/reads.h"
#include "platform/endings.h"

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

// Writes all the bytes at the offset with every signal that can wait held back; the errno of the
// write that failed, or 0. `done` counts the bytes written either way.
int write_with_signals_held(int fd, std::string_view bytes, size_t offset, size_t& done) {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  int err = 0;
  while (done < bytes.size() && err == 0) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n >= 0)
      done += static_cast<size_t>(n);
    else if (errno != EINTR)
      err = errno;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return err;
}

}  // namespace

IndexView load_index_view(const std::string& index_path, const std::function<void()>& on_wait) {
  IndexView view;
  view.file = open_locked(index_path, on_wait);
  const int fd = view.file.file.fd;
  // Room for a title a record, up to a million of them; a larger index grows the table as it goes.
  struct stat st{};
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    reserve_titles(view.titles, std::min<size_t>(static_cast<size_t>(st.st_size) / record_size, size_t{1} << 20));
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
  const size_t offset = view.written * record_size;
  size_t done = 0;
  const int err = write_with_signals_held(view.file.file.fd, view.unwritten, offset, done);
  view.written += done / record_size;
  view.unwritten.clear();
  if (err == 0) return;
  // Shortening needs no space, so this hardly fails where the write did; the write's failure is the
  // one to report either way.
  const int cut = ::ftruncate(view.file.file.fd, static_cast<off_t>(view.written * record_size));
  static_cast<void>(cut);
  raise_errno(err);
}

}  // namespace velmor
