/*
 * Fills a Unix-domain listener in a fixed order: bind and listen, one connection that is kept to
 * take up the queue, then a second that must be turned away, which proves the queue full before
 * the pair is returned.
 */
#include "support/busy_watch_socket.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace velmor::test {

BusyWatchSocket make_busy_watch_socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  EXPECT_LT(path.size(), sizeof address.sun_path) << path;
  // Copies at most one byte less than the field holds, so the zeroed address keeps its closing NUL
  // even after the length check above has failed, as EXPECT_LT does not stop the function.
  std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
  const auto* at = reinterpret_cast<const sockaddr*>(&address);
  BusyWatchSocket busy{Fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)),
                       Fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))};
  EXPECT_EQ(::bind(busy.listening.fd, at, sizeof address), 0) << path << ": " << std::strerror(errno);
  EXPECT_EQ(::listen(busy.listening.fd, 0), 0);
  // A backlog of none still queues one connection; the next finds no room.
  EXPECT_EQ(::connect(busy.queued.fd, at, sizeof address), 0) << std::strerror(errno);
  // Non-blocking, so that a full queue answers with EAGAIN at once instead of holding the test up.
  const Fd more(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  EXPECT_NE(::connect(more.fd, at, sizeof address), 0) << "the backlog is not full";
  EXPECT_EQ(errno, EAGAIN);
  return busy;
}

}  // namespace velmor::test
