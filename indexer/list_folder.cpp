#include "indexer/list_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "indexer/list_lines.h"
#include "platform/endings.h"
#include "platform/files.h"

namespace velmor {
namespace {

constexpr size_t line_ends_wanted = 2;
constexpr size_t read_size = 4096;

std::string path_in(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Opened as the platform opens a file by name: without blocking (a FIFO put there must not hang the
// run), made again when a signal interrupts it, and only when it is a regular file.
int open_in_folder(const ListFolder& folder, const std::string& name) {
  int fd;
  while ((fd = ::openat(folder.dir.fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) < 0 && errno == EINTR) {
  }
  if (fd < 0) raise_open_failure(path_in(folder.path, name), errno);
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  ::close(fd);
  throw RunTimeFailure{error_number::path_file_access, 0};
}

// Reads up to read_size more bytes into the buffer after the `filled` ones; how many came.
size_t read_more_into(int fd, std::string& buffer, size_t filled) {
  if (buffer.size() < filled + read_size) buffer.resize(filled + read_size);
  ssize_t n;
  while ((n = ::read(fd, buffer.data() + filled, read_size)) < 0 && errno == EINTR) {
  }
  if (n < 0) raise_errno(errno);
  return static_cast<size_t>(n);
}

}  // namespace

ListFolder open_list_folder(const std::string& path) {
  ListFolder folder{.path = path};
  const std::string dir = path.empty() ? "." : path;
  folder.dir = Fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
  if (folder.dir.fd >= 0) folder.names = list_directory(path);
  return folder;
}

std::string_view read_list_start(ListFolder& folder, const std::string& name) {
  const Fd file(open_in_folder(folder, name));
  size_t filled = 0;
  size_t scanned = 0;
  size_t ends = 0;
  for (;;) {
    const std::string_view start = std::string_view(folder.buffer).substr(0, filled);
    while (ends < line_ends_wanted) {
      const size_t end = next_line_end(start, scanned);
      if (end == std::string_view::npos) break;
      scanned = end + 1;
      const bool second_half_of_crlf = start[end] == '\n' && end > 0 && start[end - 1] == '\r';
      if (!second_half_of_crlf) ++ends;
    }
    if (ends >= line_ends_wanted) return start;
    scanned = filled;
    const size_t got = read_more_into(file.fd, folder.buffer, filled);  // may move the buffer
    if (got == 0) return std::string_view(folder.buffer).substr(0, filled);
    filled += got;
  }
}

}  // namespace velmor
