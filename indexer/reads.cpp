#include "indexer/reads.h"

#include <unistd.h>

#include <cerrno>

#include "platform/endings.h"

namespace velmor {

size_t read_some(int fd, char* into, size_t count) {
  ssize_t n;
  while ((n = ::read(fd, into, count)) < 0 && errno == EINTR) {
  }
  if (n < 0) raise_errno(errno);
  return static_cast<size_t>(n);
}

}  // namespace velmor
