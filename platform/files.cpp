#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/descriptor.h"
#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

// The file a name stands for: a link is followed to where it points, and the link stays.
std::string link_target(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* target = ::realpath(path.c_str(), nullptr);
  if (!target) return path;  // a link to nowhere: the open refuses it
  std::string resolved = target;
  std::free(target);
  return resolved;
}

// A new, empty file beside `path`, made exclusively under a name nobody can guess, so that nothing
// planted there can be written through. -1 when the folder allows no new file.
int create_beside(const std::string& path, std::string& temp) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  temp = dir + "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd >= 0) return fd;
  if (errno == EACCES || errno == EPERM || errno == EROFS) return -1;
  raise_errno(errno);
}

// Gives the new file the old one's owner and permissions; false when the owner cannot be kept.
bool takes_owner_and_mode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Puts the old bytes back over a rewrite that failed part way. A limit that stopped the rewrite
// (the file-size limit) stops this at the same byte, and past it the file still holds the old bytes,
// which the rewrite never reached: so a failure here changes nothing and is not reported.
void put_back(int fd, const std::string& old) {
  try {
    write_all(fd, old, 0, true);
  } catch (const RunTimeFailure&) {
  }
  const int cut = ::ftruncate(fd, static_cast<off_t>(old.size()));
  static_cast<void>(cut);
}

// The new contents over the old from the first byte, then cut to their length: the file keeps its
// inode, owner and links, and is never empty on the way. The new length is reserved first, so that
// a full disk or the file-size limit fails the rewrite before a byte changes; a write that fails
// all the same puts the old bytes back. Either way the failure is raised.
void rewrite_in_place(int fd, std::string_view contents) {
  const std::string old = read_to_end(fd);
  if (!contents.empty()) {
    if (const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(contents.size())); err != 0) {
      // A reservation that failed part way may have lengthened the file; the old bytes are untouched.
      const int cut = ::ftruncate(fd, static_cast<off_t>(old.size()));
      static_cast<void>(cut);
      raise_errno(err);
    }
  }
  try {
    write_all(fd, contents, 0, true);
    if (::ftruncate(fd, static_cast<off_t>(contents.size())) != 0) raise_errno(errno);
    if (::fsync(fd) != 0) raise_errno(errno);
  } catch (const RunTimeFailure&) {
    put_back(fd, old);
    throw;
  }
}

// The folder's own entry says "regular file" without a look at the file; a link, or a file system
// that does not say, is looked at.
bool is_regular_entry(int folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return ::fstatat(folder, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool name_exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool folder_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
}

bool may_read_folder(const std::string& path) { return ::access(path.c_str(), R_OK | X_OK) == 0; }

bool may_write_folder(const std::string& path) { return ::access(path.c_str(), W_OK | X_OK) == 0; }

bool may_write_file(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
  return may_write_folder(folder_of(path));
}

std::string read_file(const std::string& path) {
  Fd f(open_or_raise(path, O_RDONLY));
  return read_to_end(f.fd);
}

namespace {

FileStamp stamp_of(const struct stat& st) {
  return FileStamp{.device = st.st_dev,
                   .inode = st.st_ino,
                   .length = st.st_size,
                   .changed_s = st.st_ctim.tv_sec,
                   .changed_ns = st.st_ctim.tv_nsec};
}

}  // namespace

std::optional<FileStamp> file_stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return stamp_of(st);
}

FileStamp read_records_in_one_pass(const std::string& path, size_t record_size,
                                   const std::function<void(std::string_view piece, size_t file_length)>& take) {
  constexpr size_t piece_bytes = 64 * 1024;
  Fd f(open_for_records(path));
  struct stat st {};
  const bool stated = ::fstat(f.fd, &st) == 0;
  const size_t length = stated && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  const size_t piece = std::max<size_t>(1, piece_bytes / record_size) * record_size;
  // One buffer for every piece, never cleared: each read only overwrites what it returns.
  const auto buffer = std::make_unique_for_overwrite<char[]>(piece);
  for (bool more = true; more;) {
    size_t filled = 0;
    while (filled < piece && more) {
      const ssize_t n = ::read(f.fd, buffer.get() + filled, piece - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) raise_errno(errno);
      more = n > 0;
      filled += static_cast<size_t>(n);
    }
    take(std::string_view(buffer.get(), filled), length);
  }
  return stated ? stamp_of(st) : FileStamp{};  // an unknown stamp matches no file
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

std::vector<std::string> split_lines(std::string_view text, size_t max_lines) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size() && lines.size() < max_lines; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size() && lines.size() < max_lines) lines.emplace_back(text.substr(start));
  return lines;
}

Record read_record(const std::string& path, int64_t number, size_t size) {
  Fd f(open_for_records(path));
  Record r;
  r.bytes.assign(size, '\0');
  const auto offset = static_cast<size_t>((number - 1) * static_cast<int64_t>(size));
  while (r.bytes_read < size) {
    const size_t n = read_at(f.fd, r.bytes.data() + r.bytes_read, size - r.bytes_read, offset + r.bytes_read);
    if (n == 0) break;
    r.bytes_read += n;
  }
  return r;
}

void write_record(const std::string& path, int64_t number, std::string_view bytes) {
  Fd f(open_or_raise(path, O_WRONLY | O_CREAT));
  write_all(f.fd, bytes, (number - 1) * static_cast<int64_t>(bytes.size()), true);
}

int64_t file_length_creating(const std::string& path) {
  Fd f(open_for_records(path));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) raise_errno(errno);
  return st.st_size;
}

void replace_file(const std::string& link_or_path, std::string_view contents) {
  const std::string path = link_target(link_or_path);
  // Opening it changes nothing yet, and finds out whether the door may write it at all; it is read
  // too, for the old bytes that a failed rewrite in place puts back.
  Fd target(open_or_raise(path, O_RDWR | O_CREAT | O_NOFOLLOW));
  struct stat old {};
  if (::fstat(target.fd, &old) != 0) raise_errno(errno);
  std::string temp;
  Fd fresh(old.st_nlink == 1 ? create_beside(path, temp) : -1);
  if (fresh.fd >= 0 && takes_owner_and_mode(fresh.fd, old)) {
    try {
      write_all(fresh.fd, contents, 0, false);
      if (::fsync(fresh.fd) != 0) raise_errno(errno);
      if (::rename(temp.c_str(), path.c_str()) != 0) raise_errno(errno);
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
    return;
  }
  if (fresh.fd >= 0) ::unlink(temp.c_str());
  rewrite_in_place(target.fd, contents);
}

void append_to_file(const std::string& path, std::string_view text) {
  Fd f(open_or_raise(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW));
  write_all(f.fd, text, 0, false);
}

std::vector<std::string> list_directory(const std::string& dir) {
  std::vector<std::string> names;
  list_folder_files(open_folder(dir), [&](std::string_view name) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

Fd open_folder(const std::string& path) {
  return Fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
}

void list_folder_files(const Fd& folder, const std::function<void(std::string_view name)>& take) {
  // The listing reads through a copy of the descriptor, which it closes; the folder stays open.
  const int copy = folder.fd < 0 ? -1 : ::fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
  DIR* d = copy < 0 ? nullptr : ::fdopendir(copy);
  if (!d) {
    if (copy >= 0) ::close(copy);
    return;
  }
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.' && is_regular_entry(folder.fd, *e)) take(e->d_name);
  ::closedir(d);
}

Fd open_in_folder(const Fd& folder, const std::string& folder_path, const char* name) {
  int fd;
  while ((fd = ::openat(folder.fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) < 0 && errno == EINTR) {
  }
  if (fd >= 0) return Fd(fd);
  std::string path = folder_path;
  if (!path.empty() && path.back() != '/') path += '/';
  raise_open_failure(path.append(name), errno);
}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace velmor
