#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "pure/exit_and_failure.h"

namespace velmor {

Fd::Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

Fd::~Fd() {
  if (fd >= 0) ::close(fd);
}

void raise_open_failure(const std::string& path, int err) {
  if (err == ENOENT) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw RunTimeFailure{error_number::path_not_found, 0};
  }
  if (err == ELOOP || err == ENXIO) throw RunTimeFailure{error_number::path_file_access, 0};
  raise_errno(err);
}

namespace {

// Opens without blocking (a FIFO under a file's name must not hang the door); an open that a
// hang-up signal interrupts is made again, leaving the hang-up to the carrier watch. -1 with errno
// set when it fails.
int open_by_name(const std::string& path, int flags, mode_t mode) {
  int fd;
  while ((fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode)) < 0 && errno == EINTR) {
  }
  return fd;
}

// Only a regular file is a file here: a FIFO, device or folder under the name is "Path/File access
// error".
int regular_or_raise(int fd) {
  if (is_regular_file(fd)) return fd;
  ::close(fd);
  throw RunTimeFailure{error_number::path_file_access, 0};
}

}  // namespace

int open_or_raise(const std::string& path, int flags, unsigned mode) {
  const int fd = open_by_name(path, flags, static_cast<mode_t>(mode));
  if (fd < 0) raise_open_failure(path, errno);
  return regular_or_raise(fd);
}

int open_for_records(const std::string& path) {
  int fd = open_by_name(path, O_RDWR | O_CREAT, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open_by_name(path, O_RDONLY, 0);
  if (fd < 0) raise_open_failure(path, errno);
  return regular_or_raise(fd);
}

void write_all(int fd, std::string_view bytes, int64_t offset, bool positioned) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = positioned ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                            static_cast<off_t>(offset) + static_cast<off_t>(done))
                                 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      raise_errno(errno);
    }
    done += static_cast<size_t>(n);
  }
}

bool read_more(int fd, std::string& out, size_t chunk) {
  const size_t had = out.size();
  out.resize(had + chunk);
  ssize_t n;
  while ((n = ::read(fd, out.data() + had, chunk)) < 0 && errno == EINTR) {
  }
  out.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
  if (n < 0) raise_errno(errno);
  return n > 0;
}

std::string read_to_end(int fd) {
  const size_t size = file_size(fd);
  // One byte more than the file holds: only a file that grew meanwhile fills the request, and a
  // regular file's short read is its end.
  const size_t chunk = std::max<size_t>(size + 1, 4096);
  std::string out;
  for (;;) {
    const size_t had = out.size();
    if (!read_more(fd, out, chunk) || out.size() - had < chunk) return out;
  }
}

size_t read_at(int fd, char* into, size_t count, size_t offset) {
  ssize_t n;
  while ((n = ::pread(fd, into, count, static_cast<off_t>(offset))) < 0 && errno == EINTR) {
  }
  if (n < 0 && errno == ESPIPE) throw RunTimeFailure{error_number::path_file_access, 0};
  if (n < 0) raise_errno(errno);
  return static_cast<size_t>(n);
}

bool is_regular_file(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

size_t file_size(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

}  // namespace velmor
