#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/endings.h"

namespace velmor {
namespace {

// Closes a descriptor on every way out.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// A failed open: a file missing from a folder that is missing too is "Path not found".
[[noreturn]] void raise_open_failure(const std::string& path, int err) {
  if (err == ENOENT) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw RunTimeFailure{error_number::path_not_found, 0};
  }
  raise_errno(err);
}

int open_or_raise(const std::string& path, int flags, mode_t mode = 0666) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) raise_open_failure(path, errno);
  return fd;
}

void write_all(int fd, std::string_view bytes, off_t offset, bool positioned) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = positioned ? ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done))
                                 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      raise_errno(errno);
    }
    done += static_cast<size_t>(n);
  }
}

// Random access for reading: created when missing, as the DOS open does; a file the door may read
// but not write (an index the sysop owns) is still read.
int open_for_records(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  if (errno == EACCES || errno == EROFS) {
    const int read_only = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (read_only >= 0) return read_only;
  }
  raise_open_failure(path, errno);
}

// Appends what one read brings; false at the end of the file.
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

}  // namespace

bool file_exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string read_file(const std::string& path) {
  Fd f(open_or_raise(path, O_RDONLY));
  std::string out;
  while (read_more(f.fd, out, 65536)) {
  }
  return out;
}

std::string read_file_start(const std::string& path, size_t line_count) {
  Fd f(open_or_raise(path, O_RDONLY));
  std::string out;
  size_t ends = 0;
  size_t scanned = 0;
  for (;;) {
    for (; scanned < out.size() && ends < line_count; ++scanned) {
      const bool second_half_of_crlf = out[scanned] == '\n' && scanned > 0 && out[scanned - 1] == '\r';
      if ((out[scanned] == '\r' || out[scanned] == '\n') && !second_half_of_crlf) ++ends;
    }
    if (ends >= line_count || !read_more(f.fd, out, 4096)) break;
  }
  return out;
}

std::vector<std::string> split_lines(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

Record read_record(const std::string& path, int64_t number, size_t size) {
  Fd f(open_for_records(path));
  Record r;
  r.bytes.assign(size, '\0');
  const off_t offset = static_cast<off_t>((number - 1) * static_cast<int64_t>(size));
  while (r.bytes_read < size) {
    const ssize_t n = ::pread(f.fd, r.bytes.data() + r.bytes_read, size - r.bytes_read,
                              offset + static_cast<off_t>(r.bytes_read));
    if (n < 0) {
      if (errno == EINTR) continue;
      raise_errno(errno);
    }
    if (n == 0) break;
    r.bytes_read += static_cast<size_t>(n);
  }
  return r;
}

void write_record(const std::string& path, int64_t number, std::string_view bytes) {
  Fd f(open_or_raise(path, O_WRONLY | O_CREAT));
  write_all(f.fd, bytes, static_cast<off_t>((number - 1) * static_cast<int64_t>(bytes.size())), true);
}

int64_t file_length_creating(const std::string& path) {
  Fd f(open_for_records(path));
  struct stat st{};
  if (::fstat(f.fd, &st) != 0) raise_errno(errno);
  return st.st_size;
}

void replace_file(const std::string& link_or_path, std::string_view contents) {
  // A drop file that is a link is replaced where it points, and the link stays.
  std::string path = link_or_path;
  struct stat link{};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* target = ::realpath(path.c_str(), nullptr);
    if (target) {
      path = target;
      std::free(target);
    }
  }
  const std::string temp = path + ".new";
  {
    Fd f(open_or_raise(temp, O_WRONLY | O_CREAT | O_TRUNC));
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(f.fd, old.st_mode & 07777);  // keep the BBS's permissions
    try {
      write_all(f.fd, contents, 0, false);
      if (::fsync(f.fd) != 0) raise_errno(errno);
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    raise_errno(err);
  }
}

void append_to_file(const std::string& path, std::string_view text) {
  Fd f(open_or_raise(path, O_WRONLY | O_CREAT | O_APPEND));
  write_all(f.fd, text, 0, false);
}

std::vector<std::string> list_directory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string full = (dir.empty() ? std::string() : (dir.back() == '/' ? dir : dir + "/")) + e->d_name;
    if (file_exists(full)) names.emplace_back(e->d_name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace velmor
