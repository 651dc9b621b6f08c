#include "indexer/index_view.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "door/list_index.h"
#include "indexer/list_record.h"
#include "platform/endings.h"

namespace velmor {
namespace {

using list_index_layout::record_size;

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
  view.records = read_locked(view.file);
  const size_t whole = view.records.size() / record_size;
  view.tail_title = title_of_read(std::string_view(view.records).substr(whole * record_size));
  view.records.resize(whole * record_size);
  view.loaded = view.written = whole;
  reserve_members(view.titles, whole);
  for (size_t n = 1; n <= whole; ++n) take_title(view.titles, view.records, n);
  return view;
}

void add_list(IndexView& view, std::string_view name, std::string_view first_line, std::string_view second_line) {
  const RecordBytes record = list_record_bytes(name, first_line, second_line);
  const std::string_view title = record_title(std::string_view(record.data(), record.size()));
  if (title == view.tail_title || holds_title(view.titles, view.records, title)) return;
  view.records.append(record.data(), record.size());
  take_title(view.titles, view.records, view.records.size() / record_size);
  // Past a record just added the read finds no byte: a title of zero bytes.
  view.tail_title.assign(list_index_layout::title.width, '\0');
}

void write_new_records(IndexView& view) {
  const size_t offset = view.written * record_size;
  const std::string_view unwritten = std::string_view(view.records).substr(offset);
  if (unwritten.empty()) return;
  size_t done = 0;
  const int err = write_with_signals_held(view.file.file.fd, unwritten, offset, done);
  view.written += done / record_size;
  if (err == 0) return;
  // Shortening needs no space, so this hardly fails where the write did; the write's failure is the
  // one to report either way.
  const int cut = ::ftruncate(view.file.file.fd, static_cast<off_t>(view.written * record_size));
  static_cast<void>(cut);
  raise_errno(err);
}

}  // namespace velmor
