#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/descriptor.h"
#include "platform/endings.h"

namespace velmor {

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
  write_all(f.fd, bytes, (number - 1) * static_cast<int64_t>(bytes.size()), true);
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
