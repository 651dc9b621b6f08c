#include "platform/locked_file.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pure/exit_and_failure.h"

namespace velmor {
namespace {

int flock_or_errno(int fd, int operation) {
  int result;
  while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
  }
  return result == 0 ? 0 : errno;
}

// A run that waited may find the file deleted or replaced by then; its lock would guard nothing.
bool still_at_path(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

LockedFile open_locked(const std::string& path, const std::function<void()>& on_wait) {
  bool waited = false;
  for (;;) {
    // The open neither blocks nor takes anything but a regular file, so a FIFO in the file's place
    // cannot hang the run.
    LockedFile locked{Fd(open_for_records(path))};
    int err = flock_or_errno(locked.file.fd, LOCK_EX | LOCK_NB);
    if (err == EWOULDBLOCK) {
      if (!waited) on_wait();
      waited = true;
      err = flock_or_errno(locked.file.fd, LOCK_EX);
    }
    if (err != 0) raise_errno(err);
    if (still_at_path(locked.file.fd, path)) return locked;
  }
}

std::string read_locked(const LockedFile& file) {
  if (::lseek(file.file.fd, 0, SEEK_SET) < 0) raise_errno(errno);
  return read_to_end(file.file.fd);
}

void write_whole_at(const LockedFile& file, int64_t offset, std::string_view bytes, const WholeWrite& whole) {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  size_t done = 0;
  int err = 0;
  while (done < bytes.size() && err == 0) {
    const ssize_t n = ::pwrite(file.file.fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n >= 0)
      done += static_cast<size_t>(n);
    else if (errno != EINTR)
      err = errno;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  const size_t unit = whole.unit == 0 ? bytes.size() : whole.unit;
  const size_t stay = err == 0 ? done : done / unit * unit;
  if (whole.kept) *whole.kept = stay;
  if (err == 0) return;
  // Shortening needs no space, so this hardly fails where the write did; the write's failure is the
  // one to report either way.
  const int cut = ::ftruncate(file.file.fd, static_cast<off_t>(offset) + static_cast<off_t>(stay));
  static_cast<void>(cut);
  raise_errno(err);
}

void treat_file_size_limit_as_failure() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace velmor
