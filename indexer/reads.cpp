/*
 * Wraps pread, so the descriptor's own position never moves, and turns its failures into
 * exceptions.
 */
#include "indexer/reads.h"

#include <unistd.h>

#include <cerrno>

#include "pure/exit_and_failure.h"

namespace velmor {

size_t read_at(int fd, char* into, size_t count, size_t offset) {
  ssize_t n;
  while ((n = ::pread(fd, into, count, static_cast<off_t>(offset))) < 0 && errno == EINTR) {
  }
  // Stands before the general case, which would otherwise take ESPIPE too.
  if (n < 0 && errno == ESPIPE) throw RunTimeFailure{error_number::path_file_access, 0};
  if (n < 0) raise_errno(errno);
  return static_cast<size_t>(n);
}

}  // namespace velmor
