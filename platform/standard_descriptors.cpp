#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace velmor {
namespace {

// Opens /dev/null where fd is closed; open() takes the lowest free number, so in order 0, 1, 2 it
// lands on fd itself. True when fd was closed.
bool reopen_if_closed(int fd, int flags) {
  if (::fcntl(fd, F_GETFD) != -1) return false;
  const int got = ::open("/dev/null", flags);
  if (got >= 0 && got != fd) {
    ::dup2(got, fd);
    ::close(got);
  }
  return true;
}

}  // namespace

ClosedStandardHandles reopen_closed_standard_handles() {
  ClosedStandardHandles closed;
  closed.input = reopen_if_closed(STDIN_FILENO, O_RDONLY);
  closed.output = reopen_if_closed(STDOUT_FILENO, O_WRONLY);
  closed.error = reopen_if_closed(STDERR_FILENO, O_WRONLY);
  return closed;
}

}  // namespace velmor
